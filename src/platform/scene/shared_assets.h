#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Tavimor {

/// The assets that several components share and that templates name: materials, textures, clips, formulas. The app or
/// the game adds them before it loads what names them. Main thread only.
class SharedAssets {
 public:
  static SharedAssets& Instance();

  /// `T` is the type of the fields that will name it.
  template <typename T>
  void Add(std::string name, std::type_identity_t<std::shared_ptr<T>> asset) {
    assets_[{typeid(T), std::move(name)}] = std::move(asset);
  }

  /// Throws `MissingError`.
  template <typename T>
  std::shared_ptr<T> Require(const std::string& name) const {
    return std::static_pointer_cast<T>(Require(typeid(T), name));
  }

 private:
  std::shared_ptr<void> Require(const std::type_info& type, const std::string& name) const;

  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
};

}  // namespace Tavimor
