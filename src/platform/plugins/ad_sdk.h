#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Tavimor::Plugins {

/// What the ad SDK may know about the device. What is absent keeps the SDK's default.
struct DeviceController {
  std::optional<std::string> Oaid;
};

struct AdRequest {
  std::string PlacementId;
  std::string UserId;
};

/// About the ad that is on screen.
struct AdInfo {
  std::string Json;
  std::string LoadId;
};

struct AdReward {
  std::string TransactionId;
  std::string UserId;
  /// False when the SDK reports a reward that it does not grant.
  bool IsReward = false;
};

/// The rewarded videos of one placement; it can be loaded and shown again and again. Usable from any thread.
class RewardVideo {
 public:
  /// Called on any thread, but no more once the video is destroyed or the runtime is stopping.
  class Listener {
   public:
    virtual ~Listener() = default;

    virtual void OnAdError(const RewardVideo& video, const std::string& error) = 0;
    virtual void OnAdLoad(const RewardVideo& video) = 0;
    virtual void OnAdShow(const RewardVideo& video) = 0;
    virtual void OnAdClick(const RewardVideo& video) = 0;
    virtual void OnAdReward(const RewardVideo& video, const AdReward& reward) = 0;
    virtual void OnAdClose(const RewardVideo& video) = 0;
    virtual void OnVideoEnd(const RewardVideo& video) = 0;
    virtual void OnVideoError(const RewardVideo& video, const std::string& error) = 0;
  };

  virtual ~RewardVideo() = default;

  virtual std::string PlacementId() const = 0;
  virtual void Load() = 0;
  virtual bool IsReady() const = 0;
  virtual void Show() = 0;
  virtual AdInfo Info() const = 0;
};

/// The plug-in of the ad SDK. Usable from any thread that is attached to the JVM.
class AdSdk {
 public:
  enum class Personalization { On = 1, Off = 2 };
  enum class Consent { Accepted = 1, Denied = 2 };

  /// The one that the app provided, else a `ScriptedAdSdk`.
  static AdSdk& Instance();
  static std::shared_ptr<AdSdk> MakeDefault();

  virtual ~AdSdk() = default;

  virtual void EnableDebugLog() = 0;
  virtual void SetDeviceController(DeviceController controller) = 0;
  virtual void SetPersonalization(Personalization status) = 0;
  virtual void SetConsent(Consent status) = 0;
  virtual void Start(std::string app_id) = 0;

  virtual std::shared_ptr<RewardVideo> NewRewardVideo(AdRequest request,
                                                      std::unique_ptr<RewardVideo::Listener> listener) = 0;
};

}  // namespace Tavimor::Plugins
