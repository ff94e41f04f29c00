/*
 * Plays the ad network and the consent service inside the process. The runtime can hand out these
 * SDKs as defaults, and a host then finds a video by its placement and steps it. A video's state
 * goes Empty, Loading, Ready, Showing and back to Empty by compare-and-swap, so a move from the
 * wrong state, or the loser of two racing threads, changes nothing and calls no listener. On the
 * consent side, one answer from the host becomes the result that the waiting flow receives.
 */
#include "platform/plugins/scripted_plugins.h"

#include "platform/runtime/runtime.h"

namespace Tavimor::Plugins {

AdSdk& AdSdk::Instance() { return Runtime::Current().Get<AdSdk>(); }

std::shared_ptr<AdSdk> AdSdk::MakeDefault() { return std::make_shared<ScriptedAdSdk>(); }

ConsentSdk& ConsentSdk::Instance() { return Runtime::Current().Get<ConsentSdk>(); }

std::shared_ptr<ConsentSdk> ConsentSdk::MakeDefault() { return std::make_shared<ScriptedConsentSdk>(); }

void ScriptedRewardVideo::Load() {
  // A call while the video is loading, ready or showing is ignored and leaves the load id as it
  // was.
  if (Move(State::Empty, State::Loading)) ++loads_;
}

void ScriptedRewardVideo::FinishLoading() {
  if (Move(State::Loading, State::Ready)) listener_->OnAdLoad(*this);
}

void ScriptedRewardVideo::FailLoading(const std::string& error) {
  if (Move(State::Loading, State::Empty)) listener_->OnAdError(*this, error);
}

// Moves no state, so a showing video still needs `Close`. After two loads the transaction id is
// "2"; an unrewarded end also reaches `OnAdReward`, with `IsReward` false.
void ScriptedRewardVideo::PlayToEnd(bool rewarded) const {
  listener_->OnVideoEnd(*this);
  listener_->OnAdReward(*this, {.TransactionId = Info().LoadId, .UserId = request_.UserId, .IsReward = rewarded});
}

void ScriptedRewardVideo::FailPlaying(const std::string& error) {
  if (Move(State::Showing, State::Empty)) listener_->OnVideoError(*this, error);
}

void ScriptedRewardVideo::Close() {
  if (Move(State::Showing, State::Empty)) listener_->OnAdClose(*this);
}

std::vector<std::string> ScriptedAdSdk::Calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

std::shared_ptr<ScriptedRewardVideo> ScriptedAdSdk::Video(std::string_view placement_id) const {
  const std::lock_guard lock(mutex_);
  const auto found = videos_.find(placement_id);
  // The map holds weak pointers, so a video that its owner has let go gives null too.
  return found == videos_.end() ? nullptr : found->second.lock();
}

void ScriptedAdSdk::SetDeviceController(DeviceController controller) {
  Note("SetDeviceController", controller.Oaid.value_or("null"));
}

void ScriptedAdSdk::SetPersonalization(Personalization status) {
  Note("SetPersonalization", std::to_string(static_cast<int>(status)));
}

void ScriptedAdSdk::SetConsent(Consent status) { Note("SetConsent", std::to_string(static_cast<int>(status))); }

std::shared_ptr<RewardVideo> ScriptedAdSdk::NewRewardVideo(AdRequest request,
                                                           std::unique_ptr<RewardVideo::Listener> listener) {
  auto video = std::make_shared<ScriptedRewardVideo>(std::move(request), std::move(listener));
  Note("NewRewardVideo", video->PlacementId());
  // Locked only now, because `Note` takes the same non-recursive mutex. A newer video replaces the
  // older one of its placement.
  const std::lock_guard lock(mutex_);
  videos_[video->PlacementId()] = video;
  return video;
}

void ScriptedAdSdk::Note(std::string_view call, std::string_view argument) {
  const std::lock_guard lock(mutex_);
  calls_.push_back(fmt::format("{}({})", call, argument));
}

void ScriptedConsentSdk::AnswerForm(bool ads_allowed, Outcome outcome) {
  // Set before the result, so that a flow which the result wakes already finds `CanRequestAds` up
  // to date.
  AdsAllowed = ads_allowed;
  form_.TrySetResult(std::move(outcome));
}

Task<ConsentSdk::Outcome> ScriptedConsentSdk::UpdateConsentInfo() {
  return CompletedTask(UpdateRequested.Raise().value_or(Outcome()));
}

Task<ConsentSdk::Outcome> ScriptedConsentSdk::LoadAndShowFormIfRequired() {
  form_requested_ = true;
  return form_.GetTask();
}

}  // namespace Tavimor::Plugins
