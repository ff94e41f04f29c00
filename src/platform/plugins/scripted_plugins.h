#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/plugins/ad_sdk.h"
#include "platform/plugins/consent_sdk.h"

// The plug-ins of a workstation, whose host plays the ad network and the user. Usable from any thread; a listener or an
// awaiting flow runs on the host's.
namespace Tavimor::Plugins {

/// A video that loads, plays and ends only when its host says so. A load is good for one showing.
class ScriptedRewardVideo final : public RewardVideo {
 public:
  enum class State { Empty, Loading, Ready, Showing };

  ScriptedRewardVideo(AdRequest request, std::unique_ptr<Listener> listener)
      : request_(std::move(request)), listener_(std::move(listener)) {}

  State Now() const { return state_; }

  void FinishLoading();
  void FailLoading(const std::string& error);
  void Appear() const { listener_->OnAdShow(*this); }
  void Click() const { listener_->OnAdClick(*this); }
  void PlayToEnd(bool rewarded = true) const;
  void FailPlaying(const std::string& error);
  void Close();

  std::string PlacementId() const override { return request_.PlacementId; }
  void Load() override;
  bool IsReady() const override { return state_ == State::Ready; }
  void Show() override { Move(State::Ready, State::Showing); }
  AdInfo Info() const override { return {.Json = "{}", .LoadId = std::to_string(loads_)}; }

 private:
  bool Move(State from, State to) { return state_.compare_exchange_strong(from, to); }

  const AdRequest request_;
  const std::unique_ptr<Listener> listener_;
  std::atomic<State> state_ = State::Empty;
  std::atomic<int> loads_ = 0;
};

/// An ad SDK without a network, which lists what it is told.
class ScriptedAdSdk final : public AdSdk {
 public:
  /// The runtime's ad SDK. Throws `std::bad_cast` if the app provided a real one.
  static ScriptedAdSdk& Instance() { return dynamic_cast<ScriptedAdSdk&>(AdSdk::Instance()); }

  /// Oldest first, as in "SetConsent(1)" and "Start(app-id)".
  std::vector<std::string> Calls() const;
  /// Null unless the placement has a video.
  std::shared_ptr<ScriptedRewardVideo> Video(std::string_view placement_id) const;

  void EnableDebugLog() override { Note("EnableDebugLog"); }
  void SetDeviceController(DeviceController controller) override;
  void SetPersonalization(Personalization status) override;
  void SetConsent(Consent status) override;
  void Start(std::string app_id) override { Note("Start", app_id); }
  std::shared_ptr<RewardVideo> NewRewardVideo(AdRequest request,
                                              std::unique_ptr<RewardVideo::Listener> listener) override;

 private:
  void Note(std::string_view call, std::string_view argument = {});

  mutable std::mutex mutex_;  // guards all below
  std::vector<std::string> calls_;
  std::map<std::string, std::weak_ptr<ScriptedRewardVideo>, std::less<>> videos_;
};

/// A consent SDK whose form stays open until its host answers it.
class ScriptedConsentSdk final : public ConsentSdk {
 public:
  /// The runtime's consent SDK. Throws `std::bad_cast` if the app provided a real one.
  static ScriptedConsentSdk& Instance() { return dynamic_cast<ScriptedConsentSdk&>(ConsentSdk::Instance()); }

  /// Set it beforehand for a user who agreed in an earlier run.
  std::atomic<bool> AdsAllowed = false;
  /// Without a handler the update succeeds.
  QueryEvent<Outcome> UpdateRequested;

  bool IsFormOpen() const { return form_requested_ && !form_.IsDone(); }
  /// An answer that is given before the form is asked for is kept for it.
  void AnswerForm(bool ads_allowed, Outcome outcome = {});

  Task<Outcome> UpdateConsentInfo() override;
  Task<Outcome> LoadAndShowFormIfRequired() override;
  bool CanRequestAds() const override { return AdsAllowed; }

 private:
  std::atomic<bool> form_requested_ = false;
  const CompletionSource<Outcome> form_;
};

}  // namespace Tavimor::Plugins
