/*
 * Turns the game's calls by ad name into wrapper calls by placement id, and the wrapper's events
 * back into calls of the base agent's receivers. A start first runs PrepareStart, which notes the
 * configured ad types and subscribes, and then hands the wrapper the action from InitAds, which
 * makes the videos once the SDK is up. The global subclass can put all this off until callInit.
 */
#include "agents/ads/to_bid_agents.h"

#include "agents/ads/to_bid_wrapper.h"
#include "agents/build_config.h"
#include "platform/runtime/log.h"

namespace ViviRor::Agent {
namespace {

using Config::AdConfig;
using Config::AdType;
using ChinaWrapper = Wrapper::ToBidAndroidCN::ToBidWrapper;
using GlobalWrapper = Wrapper::ToBidAndroidGlobal::ToBidWrapper;

bool IsVideo(const AdConfig& ad) { return ad.adType == AdType::RewardVideo; }

}  // namespace

void ToBidAdAgent::Init() {
  if (const auto app_id = PrepareStart()) AdWrapper().Init(*app_id, InitAds());
}

std::optional<std::string> ToBidAdAgent::PrepareStart() {
  for (const AdConfig& ad : Ads()) _usingAdTypes.insert(ad.adType);
  // Subscribing comes before the start, so that no event is missed. The check for empty keeps a
  // second callInit, made before the SDK is ready, from delivering each event twice.
  if (_usingAdTypes.contains(AdType::RewardVideo) && subscriptions_.empty()) RegisterCallback();

  auto app_id = SdkParam(*agentConfig, "tobid_appid");
  if (!app_id) Log::Error("Sdk Param tobid_appid Not Found");
  return app_id;
}

void ToBidAdAgent::RegisterCallback() {
  // The events come on the plug-in's threads, which may be under way when the agent goes.
  const auto forward_to = [weak = std::weak_ptr(Ref(*this).Shared())](auto receiver) {
    // The trailing pack swallows what an event carries beyond the placement, so the same lambda
    // also fits the reward event with its AdReward.
    return [weak, receiver](const std::string& placement, const auto&...) {
      if (const auto agent = weak.lock()) ((*agent).*receiver)(placement);
    };
  };
  const auto fail = [receive = forward_to(&BaseAdAgent::recvAdFail)](const auto& placement, const auto& error) {
    Log::Info("OnRewardedVideoAdFailed : {}", error);
    receive(placement);
  };
  Wrapper::ToBidWrapperBase& wrapper = AdWrapper();
  subscriptions_.push_back(wrapper.OnRewardedVideoAdClicked.Subscribe(forward_to(&BaseAdAgent::recvAdClick)));
  subscriptions_.push_back(wrapper.OnRewardedVideoAdImpression.Subscribe(forward_to(&BaseAdAgent::recvAdShow)));
  subscriptions_.push_back(wrapper.OnRewardedVideoAdReward.Subscribe(forward_to(&BaseAdAgent::recvAdComplete)));
  subscriptions_.push_back(wrapper.OnRewardedVideoAdClosed.Subscribe(forward_to(&BaseAdAgent::recvAdClose)));
  subscriptions_.push_back(wrapper.OnRewardedVideoAdFailed.Subscribe(fail));
}

BaseAdAgent::Action ToBidAdAgent::InitAds() const {
  // The action holds a copy of the ads and not the agent, so it can still run after the agent has
  // gone.
  return [&wrapper = AdWrapper(), ads = Ads()] {
    std::set<std::string> seen;  // the first ad of a placement decides whether it gets a video
    for (const AdConfig& ad : ads) {
      // The insert has to come first, so that ads of other types claim their placement too. If p1
      // is listed as another type and then as a rewarded video, the second insert fails and p1
      // gets no video.
      if (seen.insert(ad.adId).second && IsVideo(ad)) wrapper.LoadRewardedVideoPluginsForAdUnits(ad.adId);
    }
  };
}

void ToBidAdAgent::OnDestroy() {
  subscriptions_.clear();
  BaseAdAgent::OnDestroy();
}

// Only "0" turns personalised ads on; "1", an empty string or anything else turns them off.
void ToBidAdAgent::callSetAdPersonalized(const std::string& type) { AdWrapper().SetOpenPersonalizedAd(type == "0"); }

void ToBidAdAgent::callEntryAdScenario(const std::string& adName) {
  if (const AdConfig ad = GetAdByName(adName); IsVideo(ad))
    AdWrapper().RewardedVideoEntryAdScenario(ad.adId, ad.sceneId);
}

void ToBidAdAgent::callLoadAd(const std::string& adName) {
  if (const AdConfig ad = GetAdByName(adName); IsVideo(ad)) AdWrapper().RequestRewardedVideo(ad.adId);
}

bool ToBidAdAgent::callIsAdReady(const std::string& adName) {
  const AdConfig ad = GetAdByName(adName);
  // Other types are looked up in the set that PrepareStart fills, so before it has run they are
  // not ready.
  return IsVideo(ad) ? AdWrapper().HasRewardedVideo(ad.adId) : _usingAdTypes.contains(ad.adType);
}

void ToBidAdAgent::callShowAd(const std::string& adName, Action onAdComplete, Action onAdFail, Action onAdClose) {
  // The base gets the callbacks before the video is shown, because events of the show may arrive
  // at once on another thread.
  BaseAdAgent::callShowAd(adName, std::move(onAdComplete), std::move(onAdFail), std::move(onAdClose));
  if (const AdConfig ad = GetAdByName(adName); IsVideo(ad)) AdWrapper().ShowRewardedVideo(ad.adId);
}

bool ToBidAndroidAdAgent::SdkInited() const { return AdWrapper().Ready(); }

Wrapper::ToBidWrapperBase& ToBidAndroidAdAgent::AdWrapper() const { return ChinaWrapper::Instance(); }

Wrapper::ToBidWrapperBase& ToBidGooglePlayAdAgent::AdWrapper() const { return GlobalWrapper::Instance(); }

bool ToBidGooglePlayAdAgent::CheckCustomInit() { return Config::AppParam(CustomAdInitKey) == "true"; }

void ToBidGooglePlayAdAgent::Init() {
  if (!CheckCustomInit()) return ToBidAdAgent::Init();
  Log::Info("TobidGooglePlayAdAgent Auto Init Canceled custom_ad_init is true");
  SetSdkInited(true);
}

void ToBidGooglePlayAdAgent::callInit() {
  if (!CheckCustomInit()) {
    return Log::Error(
        "TobidGooglePlayAdAgent  custom_ad_init is not open,if you need customInit,please add "
        "key:customAdInit,value:true in the appPrams");
  }
  // Comes before the Ready check, so that a repeated callInit still passes on a changed GDPR
  // state. InitByCustom does not pass it on itself.
  UpdateADUmpSetting();
  if (AdWrapper().Ready()) return Log::Info("TobidGooglePlayAdAgent  Has Inited,So It will be ignore");
  Log::Info("TobidGooglePlayAdAgent Custom Init Start");
  if (const auto app_id = PrepareStart()) GlobalWrapper::Instance().InitByCustom(*app_id, InitAds());
}

void ToBidGooglePlayAdAgent::UpdateADUmpSetting() { GlobalWrapper::Instance().UpdateADUmpSetting(); }

}  // namespace ViviRor::Agent
