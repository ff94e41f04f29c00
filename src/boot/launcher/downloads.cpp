// How the launcher brings archives and the game module onto the disk. The process may be killed at any moment: each
// file appears whole or not at all, and the next start takes the update up again.

#include "base/async/waits.h"
#include "base/files.h"
#include "base/zip.h"
#include "boot/launcher/hot_update_manager.h"
#include "boot/utils.h"
#include "platform/assets/asset_catalog.h"
#include "platform/http/client.h"
#include "platform/http/status.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Boot {
namespace {

namespace fs = std::filesystem;

const fs::path& DataFolder() { return Runtime::Current().Folders().Data; }

fs::path ContentFolder() { return DataFolder() / Utils::GetPlatformName(); }

bool RefuseName(const UpdateInfo& file) {
  Log::Error("The update {} of version {} has no usable file name.", file.cdn, file.version);
  return false;
}

Task<> SweepOnPool() {
  co_await OnPool();
  RemoveAbandonedReplacements(DataFolder());
}

/// The archive goes in any case, for one that stayed would be taken as downloaded at every later start.
Task<> UnpackOnPool(fs::path archive) {
  co_await OnPool();
  std::exception_ptr error;
  try {
    ExtractZip(archive, ContentFolder());
  } catch (const std::exception&) {
    error = std::current_exception();
  }
  RemoveFile(archive);
  if (error) std::rethrow_exception(error);
}

}  // namespace

fs::path HotUpdateManager::GetCatalogPath() {
  const std::string name = "catalog_" + Utils::GetGameVersion() + ".json";
  const fs::path downloaded = ContentFolder() / name;
  return IsPlainFileName(name) && FileExists(downloaded) ? downloaded : AssetCatalog::BuiltInCatalogPath();
}

std::optional<fs::path> HotUpdateManager::DownloadedModulePath(const std::string& version) {
  if (!IsPlainFileName(version)) return std::nullopt;
  return DataFolder() / ("ZellHotUpdate" + version + ".dll.bytes");
}

Task<> HotUpdateManager::ReloadCatalog() {
  AssetCatalog::Instance().ClearResourceLocators();
  return AssetCatalog::Instance().LoadContentCatalogAsync(GetCatalogPath());
}

Task<bool> HotUpdateManager::LoadAeests(std::vector<UpdateInfo> archives, std::optional<UpdateInfo> module) {
  if (archives.empty() && !module) {
    Log::Error("热更资源数量为0，请检查");
    co_return true;
  }
  try {
    co_await ObserveOnMainThread(SweepOnPool());
    bool complete = true;
    if (!archives.empty()) complete &= co_await UpdateArchives(std::move(archives));
    if (module && IsNewerThanGame(module->version)) complete &= co_await DownloadModule(*module);
    co_return complete;
  } catch (const std::exception& error) {
    Log::Error("热更新失败请检查：{}", Describe(error));
    throw;
  }
}

Task<bool> HotUpdateManager::UpdateArchives(std::vector<UpdateInfo> archives) {
  Log::Info("开始下载热更资源");
  // Before sorting, so that a version which compares with no other cannot disturb the order of the rest.
  std::erase_if(archives, [](const UpdateInfo& archive) { return !IsNewerThanGame(archive.version); });
  Utils::Sort(archives, [](const UpdateInfo& a, const UpdateInfo& b) {
    return static_cast<int>(Utils::VersionCheck(a.version, b.version));
  });

  bool complete = true;
  for (const UpdateInfo& archive : archives) complete &= co_await InstallArchive(archive);

  co_await ReloadCatalog();
  co_await AssetCatalog::Instance().UpdateCatalogs();
  Log::Info("已加载最新catalog");
  co_return complete;
}

Task<bool> HotUpdateManager::InstallArchive(UpdateInfo archive) {
  const std::string name = archive.cdn.substr(archive.cdn.rfind('/') + 1);
  if (!IsPlainFileName(name) || !IsPlainFileName(archive.version)) co_return RefuseName(archive);

  CreateFolders(ContentFolder());
  const fs::path file = ContentFolder() / name;
  // Nothing signs the scenes, texts and assets of an archive either, so they come over HTTPS unless the build says
  // that its CDN serves them in the clear.
  const Http::Request request{.Url = archive.cdn, .HttpsOnly = !Runtime::Current().Settings().AllowPlainHttpArchives};
  if (!FileExists(file) && !co_await DownloadFileAsync(request, file)) co_return false;
  co_await ObserveOnMainThread(UnpackOnPool(file));
  co_return true;
}

Task<bool> HotUpdateManager::DownloadModule(UpdateInfo module) {
  Log::Info("开始下载热更代码");
  const std::optional<fs::path> file = DownloadedModulePath(module.version);
  if (!file) co_return RefuseName(module);
  // Modules are not signed, so only the connection vouches for the code that will run.
  co_return co_await DownloadFileAsync({.Url = module.cdn, .HttpsOnly = true, .DownloadLength = module.size}, *file);
}

Task<bool> HotUpdateManager::DownloadFileAsync(Http::Request request, fs::path path) {
  const Http::Download download = cdn_->StartDownload(request, std::move(path), WhileAlive());
  while (!download.Done.IsDone()) {
    HotUpdatePanel->SetHotUpdateProgress(download.BytesReceived());
    co_await NextFrame(WhileAlive());
  }

  // A failure of the disk is no failed download: it ends the update.
  const std::exception_ptr error = download.Done.Exception();
  if (const auto* diskError = FindInChain<IoError>(error)) throw *diskError;
  if (!error && download.Done.Get().IsSuccess()) co_return true;
  Log::Error("{}: {}", request.Url, error ? MessageOf(error) : Http::StatusName(download.Done.Get().Status));
  co_return false;
}

}  // namespace Tavimor::Boot
