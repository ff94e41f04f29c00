/*
 * Runs the consent start-up and keeps its outcome, the agreement set and the player's answer. Both
 * start-up methods read the distro's switch; if it is on, the set is fetched from the Android side
 * in one blocking call and the controller becomes ready. The windows depend on that readiness, so
 * a start-up has to come before them. Each start-up outcome and each answer passes through
 * CompleteGrantTask, which updates the last result. The answer is also written to a file, from
 * which the consent state is read back.
 */
#include "ops/privacy/privacy_view_manager.h"

#include "base/files.h"
#include "base/numbers.h"
#include "base/url.h"
#include "core/safe_dns/safe_dns_resolver.h"
#include "ops/clients/agreement_client.h"
#include "ops/privacy/localize_manager.h"
#include "ops/privacy/privacy_pop_window.h"
#include "ops/privacy/privacy_sum_window.h"
#include "platform/android/java_bridge.h"
#include "platform/http/client.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "sdkkit/ui/common_ui.h"

namespace Tavimor::Privacy {
namespace {

using Common::Utils::LocalizeManager;
using ViviRor::Config::SdkConfigManager::RequireGameConfig;

constexpr const char* kSwitchedOff =
    "隐私V2 在当前渠道配置已关闭！如需开启请前往中台配置面板勾选 ShowPrivacyPolicy 开关！";

struct Controller {
  Ref<PrivacyViewManager> m_instance;
};

// Missing rules throw instead of counting as off, so that a broken configuration is not taken for
// a distro that asks for no consent.
bool ReadPrivacySwitch() {
  const auto config = RequireGameConfig();
  if (!config->Distro.AdditionalRules) throw InvalidOperationError("The distro has no additional rules.");
  return config->Distro.AdditionalRules->ShowPrivacyPolicy;
}

/// Nothing, with the window shown, when the switch cannot be read.
std::optional<bool> ReadPrivacySwitchOrShowError() {
  try {
    return ReadPrivacySwitch();
  } catch (const std::exception&) {
    Log::Info("隐私V2 游戏配置解析错误");
    const LocalizeManager& texts = LocalizeManager::Instance();
    ViviRor::CommonUIUtils::ShowWindowOneButton(
        texts.GetLocalTextById(LocalizeManager::kError), texts.GetLocalTextById(LocalizeManager::kGameConfigBroken),
        texts.GetLocalTextById(LocalizeManager::kExit), [] { Runtime::Current().RequestQuit(); });
    return std::nullopt;
  }
}

// This is a plain function that hands on the resolver's task, so the client reference is not used
// after it returns. A missing client or an address that does not parse gives a finished task with
// no addresses.
Task<SafeDns::Addresses> GetIpByPdns(const std::shared_ptr<Agreement::V1::AgreementClient>& client) {
  const std::optional<Url> backEnd = client ? Url::Parse(client->HttpClient()->BaseAddress()) : std::nullopt;
  if (backEnd) return SafeDNSResolver::Resolve(backEnd->Host);
  Log::Error("The privacy controller has no back-end host to look up.");
  return CompletedTask(SafeDns::Addresses());
}

// Only a missing file gives nothing; a file that exists but cannot be read throws to the caller.
std::optional<std::string> ReadStored(const std::filesystem::path& file, std::string_view missingNote) {
  if (FileExists(file)) return ReadFileText(file);
  Log::Info("缓存路径{}{}", file.string(), missingNote);
  return std::nullopt;
}

}  // namespace

PrivacyNativeBridge& PrivacyNativeBridge::Instance() {
  return *PrivacyViewManager::Instance().Require<PrivacyNativeBridge>();
}

// The activity is fetched on first use and then reused until the component is destroyed.
const Android::JavaObject& PrivacyNativeBridge::engineActivity() {
  if (!activity_) activity_ = Android::JavaBridge::Instance().CurrentActivity();
  return activity_;
}

std::string PrivacyNativeBridge::GetPrivacyJson() {
  std::string json;
  // If the call throws, the text keeps its initial empty value, which FetchDataSyncAndroid treats
  // as no data.
  RunGuarded([&] { json = engineActivity().Call<std::string>("callGetProtocolsJson"); });
  return json;
}

void PrivacyNativeBridge::ShowAndroidPrivacyWindow() { engineActivity().Call("callShowPrivacy"); }

PrivacyViewManager& PrivacyViewManager::Instance() {
  Ref<PrivacyViewManager>& instance = Runtime::Current().Get<Controller>().m_instance;
  if (!instance) {
    const Ref<Node> node = Node::Create("PrivacyComponent");
    node->KeepAcrossScenes();
    instance = node->Add<PrivacyViewManager>();
    // The bridge sits on the controller's node, where PrivacyNativeBridge::Instance looks for it.
    // Reaching either one through its Instance therefore creates both.
    node->Add<PrivacyNativeBridge>();
  }
  return *instance;
}

void PrivacyViewManager::OnDestroy() {
  _webViewClient.reset();
  onRetryFinish.Clear();
}

// The start-up

Task<PrivacyResult> PrivacyViewManager::InitWithCommonHttpClient() {
  const std::optional<bool> switchedOn = ReadPrivacySwitchOrShowError();
  // No value means the switch could not be read, which is a failure. A value of false means
  // consent is switched off, which counts as success.
  if (!switchedOn.has_value()) co_return StayOff(false, "游戏配置解析错误");
  if (!*switchedOn) {
    Log::Info(kSwitchedOff);
    co_return StayOff(true, "隐私V2 无法在Eidtor下的Android 平台测试，请知悉！默认通过！");
  }
  // The look-up is not awaited here, and its task is left in pdnsIP for whoever needs the
  // addresses. The agreement client must be set before this point, or the look-up has no host.
  if (RequireGameConfig()->Distro.BuildConfig.usePDns) pdnsIP = GetIpByPdns(agreementClient);
  co_return TryFetchData();
}

Task<PrivacyResult> PrivacyViewManager::Init() {
  if (ReadPrivacySwitch()) co_return TryFetchData();
  Log::Info(kSwitchedOff);
  co_return StayOff(true, kSwitchedOff);
}

// Runs to the end without suspending. The true result says that the fetch is over, not that the
// player has agreed or that a set was received.
PrivacyResult PrivacyViewManager::TryFetchData() {
  Log::Info("隐私V2功能 在当前渠道配置已开启！如需关闭请前往中台配置面板取消勾选 ShowPrivacyPolicy 开关！");
  if (_isNeedLoading) ViviRor::LoadingManager::Instance()->Show();
  FetchDataSyncAndroid();
  // Set after the fetch, whatever it gave, so the Android consent window can be opened even when
  // no set was parsed.
  has_ready_ = true;
  return CompleteGrantTask(true, "安卓原生");
}

void PrivacyViewManager::FetchDataSyncAndroid() {
  const std::string json = PrivacyNativeBridge::Instance().GetPrivacyJson();
  Log::Info("获取到安卓的隐私配置:\n{}", json);
  if (json.empty()) return Log::Info("[中台] 获取到安卓的隐私配置为空,请检查是否没有设置安卓的隐私启动Activity");

  std::optional<Json::Value> parsed = Json::TryParse(json);
  // Text that parses but is no object, such as "[]", is dropped as well. Both early returns leave
  // a set held from before untouched.
  if (!parsed || !parsed->IsObject()) return Log::Info("[中台] 从安卓原生解析隐私数据错误！");
  m_privacyJObject = std::move(parsed);
}

// Clears the readiness, so that after this outcome the windows only log an error, even if an
// earlier start-up had succeeded.
PrivacyResult PrivacyViewManager::StayOff(bool isOK, std::string extra) {
  has_ready_ = false;
  return CompleteGrantTask(isOK, std::move(extra));
}

// The common end of start-ups and answers: it hides the loading view if one is wanted, replaces
// the last result and returns a copy of it.
PrivacyResult PrivacyViewManager::CompleteGrantTask(bool isagree, std::string extra) {
  if (_isNeedLoading) ViviRor::LoadingManager::Hide();
  return m_privacyResult = {isagree, std::move(extra)};
}

// The windows

bool PrivacyViewManager::IsReadyFor(std::string_view action) const {
  if (!has_ready_) Log::Error("中台 隐私模块 行为：{} Reason:还未获取到隐私数据!", action);
  return has_ready_;
}

void PrivacyViewManager::ShowPopWindow(int /*sortingOrder*/, const std::function<void()>& /*cb*/) const {
  if (IsReadyFor("ShowPopWindow")) PrivacyNativeBridge::Instance().ShowAndroidPrivacyWindow();
}

void PrivacyViewManager::ShowPrivacyPage(int sortingOrder, std::function<void()> cb) {
  if (!IsReadyFor("ShowPrivacyPage")) return;
  // If there is no window, nothing opens and the callback is not run.
  if (const auto window = PrivacySumWindow::Instance()) window->Show(Owner(), sortingOrder, std::move(cb));
}

std::optional<Json::Value> PrivacyViewManager::GetAssetJObject() const {
  // Nothing comes back in two cases: before readiness, with an error logged, and after a fetch
  // that gave no object, silently.
  return IsReadyFor("ShowPopWindow") ? m_privacyJObject : std::nullopt;
}

void PrivacyViewManager::SetHyperLinkColor(Color color) {
  if (const auto window = PrivacyPopWindow::Instance()) window->SetHyperLinkColor(color);
}

void PrivacyViewManager::SetRetryTimes(int times, std::function<void()> cb) {
  // A later call replaces the count, but its callback joins those already added.
  retryTimes = times;
  if (cb) onRetryFinish.Add(std::move(cb));
}

std::string PrivacyViewManager::GetLocalArea() const { return LocalizeManager::Instance().GetLocalArea(); }

// The stored answer

std::filesystem::path PrivacyViewManager::PRIVACY_DIRECTORY() { return Runtime::Current().Folders().Data / "Privacy"; }

std::optional<std::string> PrivacyViewManager::GetCachePrivacy() const {
  // A read error passes through to the caller here, unlike in GetLocalGrantState.
  return ReadStored(PRIVACY_CACHE_PATH(), "未获取到隐私的缓存，可能是第一次安装");
}

bool PrivacyViewManager::GetLocalGrantState() const {
  std::optional<std::string> stored;
  RunGuarded([&] { stored = ReadStored(GRANT_STATE_PATH(), "未获取到隐私的缓存，可能是第一次安装或者清除了数据！"); });
  // Consent needs a stored text that parses as true. A missing file, a failed read and an unknown
  // text all end as false: with no file, the empty text does not parse and false is used.
  return ParseBool(stored.value_or("")).value_or(false);
}

void PrivacyViewManager::OnAgreeBtnClick() { StoreAnswer(true); }

void PrivacyViewManager::OnRefuseBtnClick() {
  // The answer is stored before the quit is requested, so the file is written while the app still
  // runs.
  StoreAnswer(false);
  Runtime::Current().RequestQuit();
}

void PrivacyViewManager::StoreAnswer(bool agreed) {
  RunGuarded([agreed] {
    // The folder may not exist before the first answer, so it is created ahead of the file.
    CreateFolders(PRIVACY_DIRECTORY());
    ReplaceFile(GRANT_STATE_PATH(), BoolText(agreed));
  });
  // Stands outside the guard, so the last result takes the answer even when the file could not be
  // written.
  CompleteGrantTask(agreed, "");
}

}  // namespace Tavimor::Privacy
