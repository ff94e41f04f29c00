#pragma once

#include <set>
#include <vector>

#include "base/subscription.h"
#include "sdkkit/agent/ad_agents.h"

namespace ViviRor::Wrapper {
class ToBidWrapperBase;
}

namespace ViviRor::Agent {

/// Serves the configured rewarded videos through a build's ad wrapper. Ads of other types count as ready, and never
/// show. Nothing loads by itself. Main thread only.
class ToBidAdAgent : public BaseAdAgent {
 public:
  void Init() override;

  void callSetAdPersonalized(const std::string& type) override;
  void callEntryAdScenario(const std::string& adName) override;
  void callLoadAd(const std::string& adName) override;
  bool callIsAdReady(const std::string& adName) override;
  /// An ad that is not ready is loaded instead, and no callback runs.
  void callShowAd(const std::string& adName, Action onAdComplete, Action onAdFail, Action onAdClose) override;

 protected:
  virtual Wrapper::ToBidWrapperBase& AdWrapper() const = 0;

  /// What comes before either way to start the SDK. Gives the app id, or logs that there is none.
  std::optional<std::string> PrepareStart();
  /// Makes the videos once the SDK has started, on whichever thread that is.
  Action InitAds() const;

  void OnDestroy() override;

 private:
  void RegisterCallback();

  std::set<Config::AdType> _usingAdTypes;
  std::vector<Subscription> subscriptions_;
};

/// The ad agent of China builds.
class ToBidAndroidAdAgent : public ToBidAdAgent {
 public:
  bool SdkInited() const override;

 private:
  Wrapper::ToBidWrapperBase& AdWrapper() const override;
};

/// The ad agent of global builds. Its SDK starts with the first consent answer or, if the app parameter "customAdInit"
/// is "true", when the game calls `callInit`.
class ToBidGooglePlayAdAgent : public ToBidAdAgent {
 public:
  static constexpr std::string_view CustomAdInitKey = "customAdInit";

  void Init() override;
  void callInit() override;
  void UpdateADUmpSetting() override;

 private:
  Wrapper::ToBidWrapperBase& AdWrapper() const override;
  static bool CheckCustomInit();
};

}  // namespace ViviRor::Agent
