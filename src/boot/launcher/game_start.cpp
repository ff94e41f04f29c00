// The launcher's last steps: it reads the modules, loads the game's, and hands over to the start scene.

#include <map>

#include "base/async/waits.h"
#include "base/files.h"
#include "base/json/json.h"
#include "base/text.h"
#include "boot/launcher/hot_update_manager.h"
#include "boot/utils.h"
#include "platform/assets/asset_catalog.h"
#include "platform/assets/module_loader.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Boot {
namespace {

constexpr std::string_view kModuleList = "AssembliesPostForecompStripList.bytes";
constexpr std::string_view kGameModule = "ZellHotUpdate.dll.bytes";
constexpr std::string_view kFileScheme = "file://";

struct Modules {
  std::map<std::string, std::string, std::less<>> s_assetDatas;
  std::vector<std::string> AOTMetaAssemblyFiles;
  std::optional<Module> _hotUpdateAss;
};

Modules& ProcessModules() { return Runtime::Current().Get<Modules>(); }

Task<std::string> ReadOnPool(std::string url) {
  co_await OnPool();
  if (!url.starts_with(kFileScheme)) throw IoError("Only local files can be read.");
  co_return ReadFileBytes(url.substr(kFileScheme.size()));
}

/// A failure is logged, followed by `note`, and gives nothing.
Task<std::optional<std::string>> TryRead(std::string url, std::string note, CancellationToken token) {
  try {
    co_return co_await WithCancellation(ObserveOnMainThread(ReadOnPool(std::move(url))), std::move(token));
  } catch (const IoError& error) {
    Log::Error(error.what() + note);
    co_return std::nullopt;
  }
}

}  // namespace

std::string HotUpdateManager::GetWebRequestPath(std::string_view name) {
  std::string path = Runtime::Current().Folders().Package.string() + "/" + std::string(name);
  if (name == kGameModule) {
    const auto downloaded = DownloadedModulePath(Utils::GetGameVersion());
    if (downloaded && FileExists(*downloaded)) path = *downloaded;
  }
  return Contains(path, "://") ? path : std::string(kFileScheme) + path;
}

const std::string& HotUpdateManager::ReadBytesFromStreamingAssets(std::string_view name) {
  const auto& files = ProcessModules().s_assetDatas;
  const auto file = files.find(name);
  if (file == files.end()) throw MissingError(fmt::format("The module file \"{}\" was not read.", name));
  return file->second;
}

void HotUpdateManager::LoadAndStartGame() { Run(&HotUpdateManager::DownLoadAssets, StartGame); }

Task<> HotUpdateManager::DownLoadAssets(std::function<void()> onDownloadComplete, CancellationToken token) {
  Modules& modules = ProcessModules();
  if (const auto list = co_await TryRead(GetWebRequestPath(kModuleList), "", token)) {
    modules.AOTMetaAssemblyFiles = Json::Read<std::vector<std::string>>(DecodeText(*list));
  }

  std::vector<std::string> names = modules.AOTMetaAssemblyFiles;
  names.emplace(names.begin(), kGameModule);
  float handled = 0;
  for (const std::string& name : names) {
    const std::string url = GetWebRequestPath(name);
    Log::Info("start download asset:{}", url);
    if (auto bytes = co_await TryRead(url, url, token)) {
      Log::Info("dll:{0}  size:{1}", name, bytes->size());
      modules.s_assetDatas[name] = std::move(*bytes);
    }
    HotUpdatePanel->SetLoadBar(++handled / static_cast<float>(names.size()));
  }
  onDownloadComplete();
}

void HotUpdateManager::LoadMetadataForAOTAssemblies() {
  constexpr MetadataMode kMode = MetadataMode::SuperSet;
  for (const std::string& name : ProcessModules().AOTMetaAssemblyFiles) {
    const MetadataResult result = ModuleLoader::Instance().RegisterMetadata(ReadBytesFromStreamingAssets(name), kMode);
    Log::Info("Metadata of {}: mode {}, result {}", name, EnumName(kMode), EnumName(result));
  }
}

// It needs nothing of the launcher's scene, which its last step destroys.
Task<> HotUpdateManager::StartGame() {
  LoadMetadataForAOTAssemblies();
  ProcessModules()._hotUpdateAss = ModuleLoader::Load(ReadBytesFromStreamingAssets(kGameModule));
  co_await ReloadCatalog();

  const BuildSettings& settings = Runtime::Current().Settings();
  const AssetCatalog& catalog = AssetCatalog::Instance();
  co_await catalog.InstantiateAsync(settings.AudioControllerAddress);
  co_await catalog.InstantiateAsync(settings.GameManagersAddress);
  catalog.LoadSceneAsync("Scenes/StartScene.engine");
}

}  // namespace Tavimor::Boot
