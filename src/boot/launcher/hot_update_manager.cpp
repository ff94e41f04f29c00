#include "boot/launcher/hot_update_manager.h"

#include <algorithm>
#include <limits>

#include "base/async/waits.h"
#include "base/files.h"
#include "base/json/json.h"
#include "boot/game_config.h"
#include "boot/utils.h"
#include "platform/device/device.h"
#include "platform/http/client.h"
#include "platform/plugins/crash_reporter.h"
#include "platform/runtime/build_settings.h"
#include "platform/scene/fields.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/agent/special_agents.h"

namespace Tavimor::Boot {
namespace {

using Generated::TavimorSdkClient::TavimorService;
using Utils::CheckVersionType;

bool NeedsNewApp(const ForceUpdate& update) {
  if (!update.enable) return false;
  if (!update.newVersion) throw FormatError("The forced update names no version.");
  return Utils::VersionCheck(*update.newVersion, Device::Instance().Info().AppVersion) == CheckVersionType::More;
}

}  // namespace

void HotUpdateManager::DeclareFields(Fields& fields) {
  fields.Add("HotUpdatePanel", HotUpdatePanel).Add("NetManager", NetManager);
}

void HotUpdateManager::OnStart() {
  cdn_ = std::make_shared<Http::Client>();
  HotUpdatePanel->ReconnectBtn->Clicked.Add([self = Ref(*this)] { self->GetUpdateConfig(); });
  InitCrashlog();
  GetUpdateConfig();
}

void HotUpdateManager::InitCrashlog() {
  CrashReporter& reporter = CrashReporter::Instance();
  reporter.SetDebugMode(false);
  reporter.Init(Runtime::Current().Settings().CrashReporterAppId);
  reporter.EnableExceptionHandler();
}

Task<> HotUpdateManager::GetUpdateConfig() {
  if (GameBuildConfig::Instance().USE_LOCAL_SAVE_FILE) co_return LoadAndStartGame();
  try {
    const UpdateConfig config = co_await FetchUpdateConfig();
    if (NeedsNewApp(config.Dynamic.forceUpdate)) co_return co_await DemandNewApp(config.Dynamic.forceUpdate.jumpUrl);
    if (config.Hotfix && OfferHotUpdate(*config.Hotfix)) co_return;
  } catch (const std::exception& error) {
    HotUpdatePanel->ShowErrorWindow();
    Log::Error(Describe(error));
    throw;
  }
  LoadAndStartGame();
}

Task<UpdateConfig> HotUpdateManager::FetchUpdateConfig() {
  const std::shared_ptr<TavimorService> sdk = co_await TavimorService::Bootstrap(GameAOTConfig::GameLanguage());
  NetManager->SetSdk(sdk);

  const Privacy::PrivacyResult consent =
      co_await ObserveOnMainThread(sdk->AddAgreementIntegration().Agreement->Setup());
  if (!consent.isOK) throw Error("拉取隐私失败");

  auto result =
      co_await ObserveOnMainThread(sdk->Core->FetchServerDynamicConfig<std::optional<UpdateConfig>>().Start());
  if (!result.IsOk()) throw Error("拉取动态配置失败" + result.Error.Description.value_or(""), result.Error.Exception);
  if (!result.Data) throw FormatError("The update configuration is null.");
  co_return std::move(*result.Data);
}

Task<> HotUpdateManager::DemandNewApp(std::string jumpUrl) {
  if (GameAOTConfig::isTapTap()) {
    const auto channel = ViviRor::Agent::AgentHub::Instance().Special();
    if (!channel) throw InvalidOperationError("The channel has no agent to check for the update.");
    co_return channel->callCheckUpdate();
  }
  const auto announcements = co_await NetManager->GetBulletin();
  HotUpdatePanel->ShowForceUpdateWindow(announcements.UnwrapOr({}), std::move(jumpUrl));
}

bool HotUpdateManager::IsNewerThanGame(std::string_view version) {
  return Utils::VersionCheck(version, Utils::GetGameVersion()) == CheckVersionType::More;
}

bool HotUpdateManager::OfferHotUpdate(const HotfixConfig& hotfix) {
  GameBuildConfig::Instance().USE_GIFT_CODE = !hotfix.HideGiftCode;
  if (!IsNewerThanGame(hotfix.lastVersion)) return false;
  SetUpdateSize(hotfix);
  HotUpdatePanel->ShowConfirmHotupdateWindow([self = Ref(*this), hotfix] { self->ApplyHotUpdate(hotfix); });
  return true;
}

void HotUpdateManager::SetUpdateSize(const HotfixConfig& hotfix) {
  int64_t total = 0;
  const auto count = [&total](const UpdateInfo& file) {
    const int64_t room = std::numeric_limits<int64_t>::max() - total;
    if (IsNewerThanGame(file.version)) total += std::clamp<int64_t>(file.size, 0, room);
  };
  std::ranges::for_each(hotfix.AssetsUpdateInfo, count);
  if (hotfix.DllUpdateInfo) count(*hotfix.DllUpdateInfo);
  HotUpdatePanel->HotUpdateSize = total;
}

Task<> HotUpdateManager::ApplyHotUpdate(HotfixConfig hotfix) {
  const bool complete = co_await LoadAeests(hotfix.AssetsUpdateInfo, hotfix.DllUpdateInfo);
  // Once the version is recorded, nothing older is offered again; and it becomes part of file names.
  if (complete && IsPlainFileName(hotfix.lastVersion)) {
    Utils::SetGameVersion(hotfix.lastVersion);
  } else {
    Log::Error("The update is incomplete, and will be offered again.");
  }
  HotUpdatePanel->SetProgressText();
  LoadAndStartGame();
}

}  // namespace Tavimor::Boot
