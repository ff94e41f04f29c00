/*
 * Reads an atlas's list of names from the package, and turns a name on that list into a picture's.
 */
#include "platform/ui/sprite_atlas.h"

#include <fmt/core.h>

#include "base/json/json.h"
#include "platform/scene/tree_builder.h"

namespace Tavimor::Ui {
namespace {

struct AtlasFile {
  std::vector<std::string> Sprites;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("sprites", &AtlasFile::Sprites).NotNull()); }
};

}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Find(std::string_view name) {
  const std::optional<std::string> text = ReadPackagedJson("atlases", name);
  if (!text) return nullptr;
  try {
    const std::vector<std::string> sprites = Json::Read<AtlasFile>(*text).Sprites;
    // The set drops names listed twice, and its transparent comparison lets GetSprite search
    // without making a string.
    return std::make_shared<SpriteAtlas>(std::string(name),
                                         std::set<std::string, std::less<>>(sprites.begin(), sprites.end()));
  } catch (const Json::JsonError&) {
    // Converts a JsonError alone, and passes it along as the cause.
    throw FormatError(fmt::format("The atlas \"{}\" is malformed.", name), std::current_exception());
  }
}

Sprite SpriteAtlas::GetSprite(std::string_view sprite) const {
  // In an atlas named "pay", "icon_wx" gives "pay/icon_wx".
  return sprites_.contains(sprite) ? fmt::format("{}/{}", name_, sprite) : Sprite();
}

}  // namespace Tavimor::Ui
