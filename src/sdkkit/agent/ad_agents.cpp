/*
 * Loads and shows configured ads, and routes the ad SDK's answers to the game's callbacks.
 * `callShowAd` files the callbacks under the ad's name and makes that ad current; a later "recvAd"
 * handler goes through `Consume`, which hands the current ad's callback to the main thread and
 * forgets it. `ForwardingAdAgent` turns a name into an id and type for the Android side, and
 * `AndroidAdAgent` adds a limit on loads. The callback maps and the current name share one mutex,
 * as answers may come on other threads.
 */
#include "sdkkit/agent/ad_agents.h"

#include "base/text.h"
#include "platform/runtime/log.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/files/json_util.h"
#include "sdkkit/util/throttle.h"

namespace ViviRor::Agent {
namespace {

// Has to be the same tag where the limit is set up and where it is checked.
constexpr char kLoadThrottle[] = "LoadAd";

}  // namespace

BaseAdAgent::BaseAdAgent() {
  Accept("callSetAdPersonalized", &BaseAdAgent::callSetAdPersonalized);
  Accept("callEntryAdScenario", &BaseAdAgent::callEntryAdScenario);
  Accept("callLoadAd", &BaseAdAgent::callLoadAd);
  Accept("recvAdShow", &BaseAdAgent::recvAdShow);
  Accept("recvAdClose", &BaseAdAgent::recvAdClose);
  Accept("recvAdFail", &BaseAdAgent::recvAdFail);
  Accept("recvAdClick", &BaseAdAgent::recvAdClick);
  Accept("recvAdComplete", &BaseAdAgent::recvAdComplete);
}

const Config::AdAgentConfig* BaseAdAgent::adAgentConfig() const {
  return dynamic_cast<const Config::AdAgentConfig*>(agentConfig.get());
}

std::vector<Config::AdConfig> BaseAdAgent::Ads() const {
  const Config::AdAgentConfig* config = adAgentConfig();
  return config ? config->ads : std::vector<Config::AdConfig>();
}

Config::AdConfig BaseAdAgent::GetAdByName(const std::string& adName) const {
  // Both sides are reduced alike, so "Big Reward" finds "bigreward". If two names reduce to the
  // same text, the first in the configuration wins.
  const std::string wanted = RemoveSpacesAndToLower(adName);
  for (const Config::AdConfig& ad : Ads()) {
    if (RemoveSpacesAndToLower(ad.adName) == wanted) return ad;
  }
  Log::Error("Can't  find ad by Name : {}", adName);
  return {};
}

// Ids are compared exactly, unlike names, and a miss is not logged.
std::optional<Config::AdConfig> BaseAdAgent::GetAdById(const std::string& adId) const {
  for (const Config::AdConfig& ad : Ads()) {
    if (ad.adId == adId) return ad;
  }
  return std::nullopt;
}

std::string BaseAdAgent::RemoveSpacesAndToLower(std::string_view text) { return ToLower(ReplaceAll(text, " ", "")); }

void BaseAdAgent::callLoadAllAd() {
  for (const Config::AdConfig& ad : Ads()) callLoadAd(ad.adName);
}

void BaseAdAgent::callShowAd(const std::string& adName, Action onAdComplete, Action onAdFail, Action onAdClose) {
  const std::lock_guard lock(mutex_);
  // An empty callback does not replace an earlier one: what a previous show left under this name
  // stays until it is consumed.
  if (onAdComplete) OnAdComplete[adName] = std::move(onAdComplete);
  if (onAdFail) OnAdFail[adName] = std::move(onAdFail);
  if (onAdClose) OnAdClose[adName] = std::move(onAdClose);
  current_ad_name_ = adName;
}

bool BaseAdAgent::callShowAdOrLoad(const std::string& adName, Action onAdComplete, Action onAdNotReady,
                                   Action onAdFail) {
  const Ref<BaseAdAgent> agent = Hub().Ad();
  if (agent && agent->callIsAdReady(adName)) {
    // No close callback is passed, so one left by an earlier `callShowAd` for this ad remains.
    agent->callShowAd(adName, std::move(onAdComplete), std::move(onAdFail), nullptr);
    return true;
  }
  if (agent) agent->callLoadAd(adName);
  // Also runs when the hub has no ad agent at all, so the caller learns of that in the same way.
  if (onAdNotReady) onAdNotReady();
  return false;
}

// `Consume` calls this with the lock already held, which is why the mutex is recursive.
void BaseAdAgent::CleanNoUseAction(const std::string& adName) {
  const std::lock_guard lock(mutex_);
  for (Callbacks* callbacks : {&OnAdShow, &OnAdFail, &OnAdClick}) {
    // It may hold the game's objects, so it is dropped on the main thread.
    if (Action unused = std::exchange((*callbacks)[adName], nullptr)) {
      // The closure does nothing when it runs; its purpose is to carry the callback to the main
      // thread and be destroyed there.
      Sdk::Agent::TavimorMainThreadDispatcher::ExecuteUpdate([unused = std::move(unused)] {});
    }
  }
}

std::string BaseAdAgent::curAdName() const {
  const std::lock_guard lock(mutex_);
  return current_ad_name_;
}

void BaseAdAgent::OnDestroy() {
  SdkAgent::OnDestroy();
  const std::lock_guard lock(mutex_);
  for (Callbacks* callbacks : {&OnAdShow, &OnAdClose, &OnAdFail, &OnAdComplete, &OnAdClick}) callbacks->clear();
}

// Runs the current ad's callback at most once. If an ad was shown with complete, fail and close
// callbacks, a completion queues the first, drops the second and keeps the third for the close
// that follows.
void BaseAdAgent::Consume(Callbacks& callbacks) {
  const std::lock_guard lock(mutex_);
  const auto entry = callbacks.find(current_ad_name_);
  if (entry == callbacks.end()) return;
  // Emptied before the clean-up, which would otherwise drop this callback when the map is one of
  // its three.
  Sdk::Agent::TavimorMainThreadDispatcher::ExecuteUpdate(std::exchange(entry->second, nullptr));
  CleanNoUseAction(current_ad_name_);
  // The clean-up may add empty entries, but inserting into a `std::map` leaves `entry` valid.
  callbacks.erase(entry);
}

template <typename Result>
Result ForwardingAdAgent::CallForAd(std::string_view method, const std::string& configuredName) {
  // An unknown name does not stop the call: it goes out with the default record that `GetAdByName`
  // returns.
  adConfig = GetAdByName(configuredName);
  return Call<Result>(method, adConfig.adId, EnumName(adConfig.adType));
}

void ForwardingAdAgent::LinkAgent(Android::JavaObject counterpart) {
  // Linking comes first, because the next call goes to the linked counterpart.
  BaseAdAgent::LinkAgent(std::move(counterpart));
  Call("callSyncAdConfigs", Util::JsonUtil::ToJson(OfferedAds()));
}

void ForwardingAdAgent::callEntryAdScenario(const std::string& adName) {
  CallForAd("callEntryAdScenario", ConfiguredName(adName));
}

// Sends the whole list in one call, so it does not pass through `callLoadAd` or its limit.
void ForwardingAdAgent::callLoadAllAd() { Call("callLoadAllAd", Util::JsonUtil::ToJson(OfferedAds())); }

void ForwardingAdAgent::callLoadAd(const std::string& adName) { CallForAd("callLoadAd", ConfiguredName(adName)); }

bool ForwardingAdAgent::callIsAdReady(const std::string& adName) {
  return CallForAd<bool>("callIsAdReady", ConfiguredName(adName));
}

void ForwardingAdAgent::callShowAd(const std::string& adName, Action onAdComplete, Action onAdFail, Action onAdClose) {
  const std::string name = ConfiguredName(adName);
  // The callbacks are filed before the ad is requested, so that an answer that comes at once finds
  // them. They go under the configured name, which is also what `curAdName` then returns.
  BaseAdAgent::callShowAd(name, std::move(onAdComplete), std::move(onAdFail), std::move(onAdClose));
  CallForAd("callShowAd", name);
}

void AndroidAdAgent::LinkAgent(Android::JavaObject counterpart) {
  // Set up before linking, so the limit exists by the time the agent can be asked to load.
  Util::ThrottleUtils::AddThrottleMethod(
      {.Tag = kLoadThrottle, .DetectTimes = 1000, .LimitCounts = 1, .BaseLockTime = 100});
  ForwardingAdAgent::LinkAgent(std::move(counterpart));
}

void AndroidAdAgent::callSetAdPersonalized(const std::string& type) { Call("callSetAdPersonalized", type == "0"); }

void AndroidAdAgent::callLoadAd(const std::string& adName) {
  // One tag serves all ads, so a load of one ad can cause the load of another to be dropped.
  if (Util::ThrottleUtils::CanExecute(kLoadThrottle)) ForwardingAdAgent::callLoadAd(adName);
}

}  // namespace ViviRor::Agent
