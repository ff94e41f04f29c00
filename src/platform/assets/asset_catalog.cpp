/*
 * Resolves addresses to files through JSON catalogs and loads text, templates and scenes from
 * them. Locate searches the loaded catalogs from newest to oldest, then the library catalog read
 * at construction, and the loading functions all go through it. Loading a catalog puts it in
 * front, so its entries override those of the same address behind it.
 */
#include "platform/assets/asset_catalog.h"

#include <algorithm>

#include "base/async/waits.h"
#include "base/files.h"
#include "base/json/json.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace Tavimor {
namespace {

namespace fs = std::filesystem;
using FileTable = OrderedMap<std::string, std::string>;

FileTable ReadIfThere(const fs::path& catalog) {
  return FileExists(catalog) ? Json::Read<FileTable>(ReadFileText(catalog)) : FileTable();
}

// The path is taken by value, as the coroutine may outlive the caller's argument.
Task<std::string> ReadOnPool(fs::path file) {
  co_await OnPool();
  co_return ReadFileText(file);
}

}  // namespace

AssetCatalog& AssetCatalog::Instance() { return Runtime::Current().Get<AssetCatalog>(); }

fs::path AssetCatalog::RuntimePath() { return Runtime::Current().Folders().Package / "content"; }

AssetCatalog::AssetCatalog() {
  const fs::path own = Runtime::Current().Folders().Assets / "content" / "catalog.json";
  library_ = {own, ReadIfThere(own)};
  locators_.push_back({BuiltInCatalogPath(), ReadIfThere(BuiltInCatalogPath())});
}

Task<> AssetCatalog::LoadContentCatalogAsync(fs::path catalog) {
  auto files = Json::Read<FileTable>(co_await ObserveOnMainThread(ReadOnPool(catalog)));
  // Runs only after the file was read and parsed, so a failure leaves the catalogs as they were.
  // Loading a catalog again replaces its old entry.
  std::erase_if(locators_, [&](const Locator& locator) { return locator.Catalog == catalog; });
  locators_.insert(locators_.begin(), {std::move(catalog), std::move(files)});
}

Task<> AssetCatalog::UpdateCatalogs() {
  std::vector<fs::path> oldest_first;
  // The paths are copied first because each load reorders `locators_`. With A, B, C in
  // front-to-back order, loading C, B, A restores A, B, C.
  for (const Locator& locator : locators_) oldest_first.insert(oldest_first.begin(), locator.Catalog);
  for (const fs::path& catalog : oldest_first) co_await LoadContentCatalogAsync(catalog);
}

fs::path AssetCatalog::Locate(std::string_view address) const {
  const auto knows = [&](const Locator& locator) { return locator.Files.Contains(address); };
  const auto found = std::ranges::find_if(locators_, knows);
  const Locator& locator = found == locators_.end() ? library_ : *found;
  // Needed for the library, which is picked without a test when no other catalog knows the
  // address.
  if (!knows(locator)) throw MissingError(fmt::format("No catalog has the address \"{}\".", address));

  for (const fs::path& folder : {locator.Catalog.parent_path(), RuntimePath()}) {
    const fs::path file = folder / locator.Files.At(address);
    // Joining an absolute path discards the folder and "../" climbs out of it, hence the test on
    // the joined path. If neither folder has the file, older catalogs are not tried.
    if (IsInsideFolder(file, folder) && FileExists(file)) return file;
  }
  throw MissingError(fmt::format("The file of the address \"{}\" is missing.", address));
}

std::string AssetCatalog::LoadText(std::string_view address) const { return ReadFileText(Locate(address)); }

Task<Template> AssetCatalog::LoadTemplate(std::string address) const {
  const std::string json = co_await ObserveOnMainThread(ReadOnPool(Locate(address)));
  co_return Template(fs::path(address).stem(), json);
}

Task<Ref<Node>> AssetCatalog::InstantiateAsync(std::string address) const {
  co_return (co_await LoadTemplate(std::move(address))).Instantiate();
}

Task<> AssetCatalog::LoadSceneAsync(std::string address) const {
  Scene::Instance().Load(co_await LoadTemplate(std::move(address)));
}

}  // namespace Tavimor
