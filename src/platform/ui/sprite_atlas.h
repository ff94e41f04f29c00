#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/graphics.h"

namespace Tavimor::Ui {

/// A named set of pictures that the app supplies as "atlases/<name>.json" in its package, as in
/// `{"sprites": ["icon_wx", "icon_ali"]}`. Its pictures are named "<name>/<sprite>", for the app to resolve as it
/// resolves any picture. Main thread only.
class SpriteAtlas {
 public:
  /// None when the package has no such atlas. Throws `FormatError` for a file that is no atlas.
  static std::shared_ptr<const SpriteAtlas> Find(std::string_view name);

  SpriteAtlas(std::string name, std::set<std::string, std::less<>> sprites)
      : name_(std::move(name)), sprites_(std::move(sprites)) {}

  const std::string& Name() const { return name_; }
  /// The picture, or none when the atlas lacks it.
  Sprite GetSprite(std::string_view sprite) const;

 private:
  std::string name_;
  std::set<std::string, std::less<>> sprites_;
};

}  // namespace Tavimor::Ui
