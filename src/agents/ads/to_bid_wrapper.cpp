/*
 * Starts the ad SDK and keeps its rewarded videos in a map by placement id. Init checks its
 * preconditions and calls the build's Launch, which prepares the SDK and goes through TryStartSdk,
 * where one caller wins; that caller's action can then make the videos. Later requests look a
 * video up under the lock and use it outside, while each video's listener raises the wrapper's
 * events.
 */
#include "agents/ads/to_bid_wrapper.h"

#include "agents/ads/android_wrappers.h"
#include "agents/ads/ump_wrapper.h"
#include "agents/build_config.h"
#include "base/numbers.h"
#include "base/scope_exit.h"
#include "platform/device/device.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"

namespace ViviRor::Wrapper {
namespace {

using Plugins::AdSdk;
using Plugins::RewardVideo;

/// Logs what a video reports, and turns it into the wrapper's events.
class RewardVideoAdListener final : public RewardVideo::Listener {
 public:
  explicit RewardVideoAdListener(const ToBidWrapperBase& wrapper) : wrapper_(wrapper) {}

  void OnAdError(const RewardVideo& video, const std::string& error) override { Fail("OnAdError", video, error); }

  void OnAdLoad(const RewardVideo& video) override { Note("OnAdLoad", video.PlacementId()); }

  void OnAdShow(const RewardVideo& video) override {
    Note("OnAdShow", video.PlacementId());
    const Plugins::AdInfo info = video.Info();
    Note("getAdInfo", info.Json + " | loadId " + info.LoadId);
    wrapper_.OnRewardedVideoAdImpression.Raise(video.PlacementId());
  }

  void OnAdClick(const RewardVideo& video) override {
    Note("OnAdClick", video.PlacementId());
    wrapper_.OnRewardedVideoAdClicked.Raise(video.PlacementId());
  }

  void OnAdReward(const RewardVideo& video, const Plugins::AdReward& reward) override {
    Note("OnAdReward", fmt::format("{} IsReward ----- {} TransId ----- {} UserId ----- {}", video.PlacementId(),
                                   BoolText(reward.IsReward), reward.TransactionId, reward.UserId));
    if (!reward.IsReward) return wrapper_.OnRewardedVideoAdClicked.Raise(video.PlacementId());
    wrapper_.OnRewardedVideoAdReward.Raise(video.PlacementId(), reward);
  }

  void OnAdClose(const RewardVideo& video) override {
    Note("OnAdClose", video.PlacementId());
    wrapper_.OnRewardedVideoAdClosed.Raise(video.PlacementId());
  }

  void OnVideoEnd(const RewardVideo& video) override { Note("OnVideoEnd", video.PlacementId()); }

  void OnVideoError(const RewardVideo& video, const std::string& error) override { Fail("OnVideoError", video, error); }

 private:
  static void Note(std::string_view callback, const std::string& detail) {
    Log::Info("SigmobEnginePlugin -- {}  ---- {}", callback, detail);
  }

  void Fail(std::string_view callback, const RewardVideo& video, const std::string& error) const {
    Note(callback, video.PlacementId() + ", error -- " + error);
    wrapper_.OnRewardedVideoAdFailed.Raise(video.PlacementId(), error);
  }

  const ToBidWrapperBase& wrapper_;
};

}  // namespace

ToBidWrapperBase::ToBidWrapperBase(Config::EngineSdkType type) : type_(type), enable_(Config::BuildHas(type)) {}

void ToBidWrapperBase::Init(const std::string& appId, Action onInitSuccess) {
  // In a global build inited_ is still false while consent is pending, so a second Init gets
  // through and joins the consent flow again. TryStartSdk then lets one of the two start the SDK,
  // and the other's onInitSuccess does not run.
  if (!enable_ || inited_ || appId.empty()) return;
  SwitchDebugLogOnIfWanted();
  Launch(appId, std::move(onInitSuccess));
}

void ToBidWrapperBase::SwitchDebugLogOnIfWanted() {
  if (Device::Instance().Info().IsDebugBuild || Config::AppParam("openLog")) sdk_.EnableDebugLog();
}

bool ToBidWrapperBase::TryStartSdk(const std::string& appId) {
  // The exchange lets one caller in, even while Start is still running. On leaving, the guard
  // copies inited_ into the claim: after a start it stays true, and if Start throws it goes back
  // to false, so a later call can try again.
  if (start_claimed_.exchange(true)) return false;
  const ScopeExit release_unless_started([this] { start_claimed_ = inited_.load(); });
  sdk_.Start(appId);
  // Has to be set before the caller runs its action, since LoadRewardedVideoPluginsForAdUnits does
  // nothing until Ready.
  inited_ = true;
  return true;
}

void ToBidWrapperBase::SetOpenPersonalizedAd(bool isOpen) {
  if (enable_) sdk_.SetPersonalization(isOpen ? AdSdk::Personalization::On : AdSdk::Personalization::Off);
}

void ToBidWrapperBase::LoadRewardedVideoPluginsForAdUnits(const std::string& placementId) {
  if (!Ready()) return;
  auto video = sdk_.NewRewardVideo({.PlacementId = placementId}, std::make_unique<RewardVideoAdListener>(*this));
  const std::lock_guard lock(videos_mutex_);
  // The swap leaves any earlier video of this placement in the local, which was declared before
  // the lock and so is released after it. The old video is not destroyed under the mutex.
  _rewardVideoAds[placementId].swap(video);
}

void ToBidWrapperBase::RequestRewardedVideo(const std::string& placementId) {
  if (const auto video = FindVideo(placementId)) video->Load();
}

bool ToBidWrapperBase::HasRewardedVideo(const std::string& placementId) {
  const auto video = FindVideoOrLog(placementId);
  return video && video->IsReady();
}

void ToBidWrapperBase::ShowRewardedVideo(const std::string& placementId) {
  if (const auto video = FindVideoOrLog(placementId)) video->IsReady() ? video->Show() : video->Load();
}

// The shared pointer keeps a video alive if its placement gets a new one meanwhile, and lets
// callers use it without the lock. The mutex is not recursive, so a callback that came back here
// from Load or Show under the lock would deadlock.
std::shared_ptr<RewardVideo> ToBidWrapperBase::FindVideo(const std::string& placementId) {
  const std::lock_guard lock(videos_mutex_);
  const auto found = _rewardVideoAds.find(placementId);
  return found == _rewardVideoAds.end() ? nullptr : found->second;
}

std::shared_ptr<RewardVideo> ToBidWrapperBase::FindVideoOrLog(const std::string& placementId) {
  auto video = FindVideo(placementId);
  // Before the start no placement can have a video, so a miss is logged only once the SDK is
  // ready.
  if (!video && Ready()) Log::Info("[中台]toBid 广告位{} 还未初始化！", placementId);
  return video;
}

namespace ToBidAndroidCN {

ToBidWrapper& ToBidWrapper::Instance() { return Runtime::Current().Get<ToBidWrapper>(); }

void ToBidWrapper::Launch(const std::string& appId, Action onInitSuccess) {
  // Has to come before GetOAID, which gives nothing until that wrapper is ready. Without an OAID
  // the start goes on with the field unset.
  AndroidOAIDWrapper::Init();
  const Plugins::DeviceController controller{.Oaid = AndroidOAIDWrapper::GetOAID()};
  Log::Info("toBid获取到的OAID{}", controller.Oaid.value_or(""));
  sdk_.SetDeviceController(controller);
  if (TryStartSdk(appId) && onInitSuccess) onInitSuccess();
}

}  // namespace ToBidAndroidCN

namespace ToBidAndroidGlobal {

ToBidWrapper& ToBidWrapper::Instance() { return Runtime::Current().Get<ToBidWrapper>(); }

void ToBidWrapper::Launch(const std::string& appId, Action onInitSuccess) {
  // The handler can run for more than one answer, so it owns its arguments. With an early "true"
  // and a "false" after the form, the first run passes on the GDPR state and starts the SDK; the
  // second passes on the state and only logs.
  UMPWrapper::InitAsync([this, appId, onInitSuccess = std::move(onInitSuccess)](const std::string&) {
    Agent::AgentHub::CallJNIWithSafeThread([&] {
      UpdateADUmpSetting();
      StartOnce(appId, onInitSuccess);
    });
  });
}

void ToBidWrapper::InitByCustom(const std::string& appId, const Action& onInitSuccess) {
  if (!Enable() || Ready()) return;
  if (appId.empty()) return Log::Info("[中台]  tobid initial fail ，not find the tobid_appid");
  SwitchDebugLogOnIfWanted();
  StartOnce(appId, onInitSuccess);
}

void ToBidWrapper::StartOnce(const std::string& appId, const Action& onInitSuccess) {
  if (!TryStartSdk(appId)) return Log::Info("[中台]  防止tobid多次初始化");
  Log::Info("[中台]  tobid执行初始化");
  if (onInitSuccess) onInitSuccess();
}

void ToBidWrapper::UpdateADUmpSetting() {
  const int state = UmpBridge::GetGDPRState();
  Log::Info("获取GDPR收集状态，-1：不处理（默认），0：关闭，1：开启  当前GDPR收集状态：{}", state);
  // kNoDecision matches neither line, so the SDK is told nothing.
  if (state == UmpBridge::kAccepted) sdk_.SetConsent(AdSdk::Consent::Accepted);
  if (state == UmpBridge::kDenied) sdk_.SetConsent(AdSdk::Consent::Denied);
}

}  // namespace ToBidAndroidGlobal
}  // namespace ViviRor::Wrapper
