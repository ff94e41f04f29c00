#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/event.h"
#include "platform/plugins/ad_sdk.h"
#include "sdkkit/config/agent_types.h"

namespace ViviRor::Wrapper {

/// Starts the ad SDK once, and keeps a rewarded video for each placement. The two builds differ in how it starts.
/// Usable from any thread; the events are raised on the plug-in's, with the placement's id.
class ToBidWrapperBase {
 public:
  /// May be empty.
  using Action = std::function<void()>;

  virtual ~ToBidWrapperBase() = default;

  Event<std::string> OnRewardedVideoAdImpression;
  /// Also raised for a reward that the SDK does not grant.
  Event<std::string> OnRewardedVideoAdClicked;
  Event<std::string, Plugins::AdReward> OnRewardedVideoAdReward;
  Event<std::string> OnRewardedVideoAdClosed;
  /// With the error, whether it was one of loading or of playing.
  Event<std::string, std::string> OnRewardedVideoAdFailed;

  Config::EngineSdkType SdkType() const { return type_; }
  /// Whether the build lists this wrapper, as it did when it was first used.
  bool Enable() const { return enable_; }
  bool Ready() const { return enable_ && inited_; }

  /// `onInitSuccess` runs only for the call that starts the SDK, on the thread that does.
  void Init(const std::string& appId, Action onInitSuccess = nullptr);
  /// Takes effect before the start too.
  void SetOpenPersonalizedAd(bool isOpen);

  /// Makes the placement's video, and loads nothing.
  void LoadRewardedVideoPluginsForAdUnits(const std::string& placementId);
  void RequestRewardedVideo(const std::string& placementId);
  bool HasRewardedVideo(const std::string& placementId);
  /// A video that is not ready is loaded instead.
  void ShowRewardedVideo(const std::string& placementId);
  /// This SDK has no scenarios.
  void RewardedVideoEntryAdScenario(const std::string& /*placementId*/, const std::string& /*sceneId*/) {}

 protected:
  explicit ToBidWrapperBase(Config::EngineSdkType type);

  /// The build's part of an `Init` that has something to do.
  virtual void Launch(const std::string& appId, Action onInitSuccess) = 0;
  void SwitchDebugLogOnIfWanted();
  /// False, with nothing done, when another call has started the SDK or is starting it.
  bool TryStartSdk(const std::string& appId);

  Plugins::AdSdk& sdk_ = Plugins::AdSdk::Instance();

 private:
  std::shared_ptr<Plugins::RewardVideo> FindVideo(const std::string& placementId);
  std::shared_ptr<Plugins::RewardVideo> FindVideoOrLog(const std::string& placementId);

  const Config::EngineSdkType type_;
  const bool enable_;
  std::atomic<bool> start_claimed_ = false;
  std::atomic<bool> inited_ = false;
  std::mutex videos_mutex_;
  std::map<std::string, std::shared_ptr<Plugins::RewardVideo>> _rewardVideoAds;
};

namespace ToBidAndroidCN {

/// The China build's wrapper, which starts the SDK at once, with the device's OAID.
class ToBidWrapper final : public ToBidWrapperBase {
 public:
  static ToBidWrapper& Instance();

  ToBidWrapper() : ToBidWrapperBase(Config::EngineSdkType::ToBidAndroidCN) {}

 private:
  void Launch(const std::string& appId, Action onInitSuccess) override;
};

}  // namespace ToBidAndroidCN

namespace ToBidAndroidGlobal {

/// The global build's wrapper. The first answer of the consent flow starts the SDK, whatever it says, and each answer
/// passes the user's GDPR state on.
class ToBidWrapper final : public ToBidWrapperBase {
 public:
  static ToBidWrapper& Instance();

  ToBidWrapper() : ToBidWrapperBase(Config::EngineSdkType::ToBidAndroidGlobal) {}

  /// Starts the SDK without waiting for consent.
  void InitByCustom(const std::string& appId, const Action& onInitSuccess = nullptr);
  /// Tells the SDK the user's GDPR state, if there is one.
  void UpdateADUmpSetting();

 private:
  void Launch(const std::string& appId, Action onInitSuccess) override;
  void StartOnce(const std::string& appId, const Action& onInitSuccess);
};

}  // namespace ToBidAndroidGlobal
}  // namespace ViviRor::Wrapper
