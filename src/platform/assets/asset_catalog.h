#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/ordered_map.h"
#include "platform/scene/node.h"

namespace Tavimor {

class Template;

/// Finds the game's assets by address. Main thread only, and its tasks end there.
///
/// A catalog is a JSON object that gives each address a file: `{"UI/Managers": "managers.json"}`. The file lies below
/// the catalog's folder or, if an update has not replaced it, below `RuntimePath()`. The catalog loaded last is asked
/// first, and the library's own, which is always there, last. An unknown address is a `MissingError`.
class AssetCatalog {
 public:
  static AssetCatalog& Instance();

  /// The package's content folder, and its catalog, which is loaded at the start.
  static std::filesystem::path RuntimePath();
  static std::filesystem::path BuiltInCatalogPath() { return RuntimePath() / "catalog.json"; }

  AssetCatalog();

  /// Forgets the game's catalogs.
  void ClearResourceLocators() { locators_.clear(); }
  Task<> LoadContentCatalogAsync(std::filesystem::path catalog);
  /// Reads each loaded catalog again.
  Task<> UpdateCatalogs();

  /// Blocks, so it is for small assets.
  std::string LoadText(std::string_view address) const;
  /// Builds a template at the top level.
  Task<Ref<Node>> InstantiateAsync(std::string address) const;
  /// Replaces the present scene.
  Task<> LoadSceneAsync(std::string address) const;

 private:
  struct Locator {
    std::filesystem::path Catalog;
    OrderedMap<std::string, std::string> Files;
  };

  std::filesystem::path Locate(std::string_view address) const;
  Task<Template> LoadTemplate(std::string address) const;

  Locator library_;
  /// The latest first.
  std::vector<Locator> locators_;
};

}  // namespace Tavimor
