#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boot/launcher/update_config.h"
#include "boot/net/net_manager.h"
#include "boot/ui/hot_update_panel.h"
#include "platform/http/message.h"

namespace Tavimor::Boot {

/// The launcher: it asks the back-end for updates, applies the one that the player confirms, and starts the game
/// module. It lives on the main thread, and leaves the reading, writing and unpacking of files to the pool.
class HotUpdateManager : public Component {
 public:
  /// The catalog that came with the present game version, else the packaged one.
  static std::filesystem::path GetCatalogPath();
  /// The URL of a packaged file. For the game module it is that of the present game version's download, if there is
  /// one.
  static std::string GetWebRequestPath(std::string_view name);
  /// What was read for a module file before the game started. Throws `MissingError` for a name that was not.
  static const std::string& ReadBytesFromStreamingAssets(std::string_view name);

  void DeclareFields(Fields& fields) override;

  Ref<Boot::HotUpdatePanel> HotUpdatePanel;
  Ref<Zell::Net::NetManagerAOT> NetManager;

 private:
  // The fetch and its decision: hot_update_manager.cpp
  void OnStart() override;
  static void InitCrashlog();
  Task<> GetUpdateConfig();
  Task<UpdateConfig> FetchUpdateConfig();
  Task<> DemandNewApp(std::string jumpUrl);
  bool OfferHotUpdate(const HotfixConfig& hotfix);
  void SetUpdateSize(const HotfixConfig& hotfix);
  Task<> ApplyHotUpdate(HotfixConfig hotfix);

  // The downloads: downloads.cpp. Each answers whether all that it needed has arrived and is safely on the disk.
  Task<bool> LoadAeests(std::vector<UpdateInfo> archives, std::optional<UpdateInfo> module);
  Task<bool> UpdateArchives(std::vector<UpdateInfo> archives);
  Task<bool> InstallArchive(UpdateInfo archive);
  Task<bool> DownloadModule(UpdateInfo module);
  Task<bool> DownloadFileAsync(Http::Request request, std::filesystem::path path);

  // The start of the game: game_start.cpp
  void LoadAndStartGame();
  Task<> DownLoadAssets(std::function<void()> onDownloadComplete, CancellationToken token);
  static void LoadMetadataForAOTAssemblies();
  static Task<> StartGame();

  static bool IsNewerThanGame(std::string_view version);
  /// Nothing for a version that cannot be part of a file's name.
  static std::optional<std::filesystem::path> DownloadedModulePath(const std::string& version);
  static Task<> ReloadCatalog();

  /// Not the facade's client: the CDN gets none of its headers, and a download has no time limit.
  std::shared_ptr<Http::Client> cdn_;
};

}  // namespace Tavimor::Boot
