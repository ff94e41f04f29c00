#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdkkit/agent/sdk_agent.h"

namespace ViviRor::Agent {

/// The role that loads and shows the ads of its configuration. The game calls it on the main thread. The five "recvAd"
/// handlers serve any thread, and the game's callbacks run on the main thread in the next frame.
class BaseAdAgent : public SdkAgent {
 public:
  /// May be empty.
  using Action = std::function<void()>;

  /// Null when the configuration is of another role.
  const Config::AdAgentConfig* adAgentConfig() const;
  /// The configured ads; none without `adAgentConfig`.
  std::vector<Config::AdConfig> Ads() const;
  /// Blanks and letter case do not count. An unknown name is logged, and gives a reward video without ids.
  Config::AdConfig GetAdByName(const std::string& adName) const;
  std::optional<Config::AdConfig> GetAdById(const std::string& adId) const;
  static std::string RemoveSpacesAndToLower(std::string_view text);

  /// For ad SDKs that start late, or that depend on the user's consent.
  virtual void callInit() {}
  virtual void UpdateADUmpSetting() {}
  /// "0" allows personalised ads.
  virtual void callSetAdPersonalized(const std::string& /*type*/) {}

  virtual void callEntryAdScenario(const std::string& adName) = 0;
  virtual void callLoadAllAd();
  virtual void callLoadAd(const std::string& adName) = 0;
  virtual bool callIsAdReady(const std::string& adName) = 0;
  /// Keeps the callbacks that are given, and makes this the ad that the handlers below refer to.
  virtual void callShowAd(const std::string& adName, Action onAdComplete, Action onAdFail, Action onAdClose);
  /// Has the hub's first ad agent show the ad if it is ready, or else load it and run `onAdNotReady` at once.
  virtual bool callShowAdOrLoad(const std::string& adName, Action onAdComplete, Action onAdNotReady, Action onAdFail);

  /// The ad that was shown last selects the callback; the id does not.
  virtual void recvAdShow(const std::string& /*adId*/) { Consume(OnAdShow); }
  virtual void recvAdClose(const std::string& /*adId*/) { Consume(OnAdClose); }
  virtual void recvAdFail(const std::string& /*adId*/) { Consume(OnAdFail); }
  virtual void recvAdClick(const std::string& /*adId*/) { Consume(OnAdClick); }
  virtual void recvAdComplete(const std::string& /*adId*/) { Consume(OnAdComplete); }

  /// Empties the show, fail and click callbacks of that ad.
  void CleanNoUseAction(const std::string& adName);
  /// The name that `callShowAd` got last; empty before.
  std::string curAdName() const;

 protected:
  BaseAdAgent();

  void OnDestroy() override;

 private:
  using Callbacks = std::map<std::string, Action>;

  void Consume(Callbacks& callbacks);

  mutable std::recursive_mutex mutex_;  // guards all below
  Callbacks OnAdShow, OnAdClose, OnAdFail, OnAdComplete, OnAdClick;
  std::string current_ad_name_;
};

/// Drives the linked ad agent of the Android side, which knows an ad by its id and the name of its type.
class ForwardingAdAgent : public BaseAdAgent {
 public:
  /// The ad that was looked up last.
  Config::AdConfig adConfig;

  /// Also tells the Android side the ads.
  void LinkAgent(Android::JavaObject counterpart) override;

  void callEntryAdScenario(const std::string& adName) override;
  void callLoadAllAd() override;
  void callLoadAd(const std::string& adName) override;
  bool callIsAdReady(const std::string& adName) override;
  void callShowAd(const std::string& adName, Action onAdComplete, Action onAdFail, Action onAdClose) override;

 protected:
  ForwardingAdAgent() = default;

  /// The ads that the Android side is told about.
  virtual std::vector<Config::AdConfig> OfferedAds() { return Ads(); }
  /// What the configuration calls the ad that the game knows as `adName`.
  virtual std::string ConfiguredName(const std::string& adName) { return adName; }

 private:
  template <typename Result = void>
  Result CallForAd(std::string_view method, const std::string& configuredName);
};

/// The ad agent of the channels that need none of their own.
class AndroidAdAgent : public ForwardingAdAgent {
 public:
  /// Also starts to throttle loads.
  void LinkAgent(Android::JavaObject counterpart) override;

  void callSetAdPersonalized(const std::string& type) override;
  /// A load that follows another too closely is dropped.
  void callLoadAd(const std::string& adName) override;
};

/// Stands in when the configuration names no ad agent.
class EmptyAdAgent : public BaseAdAgent {
 public:
  bool SdkInited() const override { return true; }
  void callEntryAdScenario(const std::string&) override {}
  void callLoadAllAd() override {}
  void callLoadAd(const std::string&) override {}
  bool callIsAdReady(const std::string&) override { return false; }
};

}  // namespace ViviRor::Agent
