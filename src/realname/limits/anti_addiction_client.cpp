/*
 * Decides whether the signed-in user may play or pay by asking a region's policy, and keeps what
 * the policy is given: the start of the current play-time record and the seconds the service
 * reported. A check has to come first, since it installs the policy, opens the record, fetches the
 * figure, puts the play question and starts the poller if the verdict asks for it. From then on
 * the poller drives the record, the reports and further play checks through this object. Purchases
 * arrive separately, through the hook set in the constructor.
 */
#include "realname/limits/anti_addiction_client.h"

#include "core/native_adapter.h"
#include "realname/config_manager.h"
#include "realname/identity/real_name_client.h"
#include "realname/limits/anti_addiction_poller.h"
#include "realname/limits/policy.h"
#include "realname/server_time_poller.h"
#include "realname/service_call.h"
#include "realname/utils.h"
#include "realname/views/anti_addiction_view.h"

namespace Tavimor::RealName::Client {
namespace {

using Config::RealNameConfigManager;

constexpr Duration kGameTimeWait = 3s;
constexpr float kPlayCheckSeconds = 30;

constexpr Term kPassed{"realname/anti_addiction_pass", "防沉迷检查通过"};
constexpr Term kNotChecked{"realname/realname_info_not_ready", "请先完成实名认证"};

template <typename Outcome>
Outcome NotReady() {
  return Outcome::Err({CanPlayRealNameInfoNotReady, "RealNameInfo is not ready", kNotChecked.Localized()});
}

/// 0 when the service fails or is slow.
Task<int64_t> SecondsFromService(Observable<GetGameTime> query) {
  try {
    const GetGameTime played = co_await ObserveOnMainThread(Timeout(kGameTimeWait, query.Start()));
    co_return played.UnwrapOr({}).Time;
  } catch (const TimeoutError&) {
    co_return 0;
  }
}

Task<CheckCanPurchase> ShowRefusedPurchase(Task<CheckCanPurchase> verdict) {
  const CheckCanPurchase result = co_await ObserveOnMainThread(std::move(verdict));
  if (!result.IsOk()) UI::AntiAddictionView::Show(result.Error.LocalizationMessage, true);
  co_return result;
}

}  // namespace

AntiAddictionClient::AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient)
    : _realNameClient(std::move(realNameClient)) {
  // The hook holds a weak pointer because `self_` wraps a raw one: a strong copy would keep the
  // wrapper alive after the client was gone and hand out a dangling address. `shared_from_this`
  // does not work here, as no `shared_ptr` owns the object while its constructor runs.
  RealNameStateManager::Instance().SetCanPurchaseFunc([weak = std::weak_ptr(self_)](double price) {
    const auto self = weak.lock();
    return self ? (*self)->CanPurchaseWithUI(price) : Just(NotReady<CheckCanPurchase>());
  });
}

Observable<CheckAntiAddictionStatus> AntiAddictionClient::CheckStatus(DateTime serverTime) {
  const auto& config = RealNameConfigManager::Instance();
  if (!config.IsAntiAddictionEnabled()) {
    SetAntiAddictionPolicy(std::make_shared<AntiAddictionPolicy::AntiAddictionPolicy_NoLimit>(), false);
    return Just(CheckAntiAddictionStatus::Ok(
        {"AntiAddiction Is Not Open,Default Pass AntiAddiction Detect", kPassed.Localized()}));
  }
  if (!IsIdentified()) return Just(NotReady<CheckAntiAddictionStatus>());

  // The policy must be in place before the record opens, because `StartNewPlayTimeRecord` goes
  // through `Policy()`, which throws without one. The old figure is cleared so that it does not
  // count while the service is being asked.
  SetAntiAddictionPolicy(config.GetAntiAddictionPolicy(SessionLoginType()), false);
  checked_at_ = serverTime.ToUnixSeconds();
  GetGameTimeFromServer = 0;
  HasNoticedVN150 = false;
  StartNewPlayTimeRecord(checked_at_);
  // What is above runs at the call; `CheckPlay` waits for a subscriber. The uid is copied now, to
  // be compared with whoever is signed in later.
  return Observable<CheckAntiAddictionStatus>(
      [self = shared_from_this(), uid = Uid()](auto token) { return self->CheckPlay(uid, token); });
}

Task<CheckAntiAddictionStatus> AntiAddictionClient::CheckPlay(std::string uid, CancellationToken token) {
  const int64_t played = co_await SecondsFromService(GetGameTimeObservable(*_realNameClient));
  token.ThrowIfCancelled();
  if (uid != SignedInUid()) co_return NotReady<CheckAntiAddictionStatus>();  // signed out meanwhile
  GetGameTimeFromServer = played;

  const CheckCanPlay result = co_await CanPlayWithUI(*_realNameClient, *this);
  // A refusal can ask for the poller too, so the flag is read from whichever half of the outcome
  // applies.
  if (result.IsOk() ? result.Data.NeedAntiAddictionPoller : result.Error.NeedAntiAddictionPoller)
    Utils::AntiAddictionPoller::Instance().StartPolling(_realNameClient, shared_from_this(), kPlayCheckSeconds);
  if (!result.IsOk()) co_return CheckAntiAddictionStatus::Err(static_cast<const Model::StatusError&>(result.Error));
  co_return CheckAntiAddictionStatus::Ok({"AntiAddiction Check Success", kPassed.Localized()});
}

void AntiAddictionClient::SetAntiAddictionPolicy(SharedAntiAddictionPolicy addictionPolicy, bool isForce) {
  CurrenAntiAddictionPolicy = std::move(addictionPolicy);
  IsForceAntiAddictionPolicy = isForce;
}

Observable<CheckCanPurchase> AntiAddictionClient::CanPurchase(double price) {
  // While the limits are off and no check has been made, there is no policy, and the purchase
  // passes with an empty result.
  if (RealNameConfigManager::Instance().IsAntiAddictionEnabled() && !(CurrenAntiAddictionPolicy && IsIdentified()))
    return Just(NotReady<CheckCanPurchase>());
  return CurrenAntiAddictionPolicy ? Policy().CanPurchase(price, *_realNameClient) : Just(CheckCanPurchase::Ok({}));
}

Observable<CheckCanPurchase> AntiAddictionClient::CanPurchaseWithUI(double price) {
  return Observable<CheckCanPurchase>(
      [check = CanPurchase(price)](auto token) { return ShowRefusedPurchase(check.Start(token)); });
}

Observable<CheckCanPlay> AntiAddictionClient::CanPlay(RealNameClient& realNameClient,
                                                      AntiAddictionClient& antiAddictionClient) {
  return Policy().CanPlay(realNameClient, antiAddictionClient);
}

Observable<CheckCanPlay> AntiAddictionClient::CanPlayWithUI(RealNameClient& realNameClient,
                                                            AntiAddictionClient& antiAddictionClient) {
  return Observable<CheckCanPlay>([self = shared_from_this(), check = CanPlay(realNameClient, antiAddictionClient)](
                                      auto token) { return self->ShowRefusal(check.Start(token)); });
}

Task<CheckCanPlay> AntiAddictionClient::ShowRefusal(Task<CheckCanPlay> verdict) {
  const CheckCanPlay result = co_await ObserveOnMainThread(std::move(verdict));
  if (!result.IsOk() && result.Error.NeedShowAntiAddictionPopUp) {
    // The exchange runs just for a refusal marked `JustNotice`: the first since the check finds
    // false and is shown as a notice, the second finds true and is shown with `notice` false.
    // Other refusals leave the flag alone.
    const bool notice = result.Error.JustNotice && !std::exchange(HasNoticedVN150, true);
    UI::AntiAddictionView::Show(result.Error.LocalizationMessage, notice);
  }
  co_return result;
}

void AntiAddictionClient::StartNewPlayTimeRecord(int64_t startTime) {
  // Both clocks are noted together; the poller later compares how far each has moved to detect a
  // jump. The record opens with equal start and end.
  StartRealtimeSinceStartup = ToSeconds(Runtime::Current().Clock().RealTime());
  StartUnixTime = startTime;
  Policy().UpdateGameTimeCache(Uid(), startTime, startTime, false);
}

void AntiAddictionClient::UpdateGameTimeCache() {
  Policy().UpdateGameTimeCache(Uid(), StartUnixTime, Utils::ServerNow().ToUnixSeconds(), false);
}

void AntiAddictionClient::MovePlayTimeRecord(int64_t startTime) {
  const int64_t oldStart = std::exchange(StartUnixTime, startTime);
  // The time of the check shifts by the same jump: a start moved from 1000 to 5000 adds 4000, so a
  // check made at 1000 is dated 5000 too. `StartRealtimeSinceStartup` stays, because the real
  // moment of the start has not changed.
  checked_at_ += startTime - oldStart;
  auto entry = Policy().GetCacheAntiAddictionCacheDataByUid(Uid());
  if (AntiAddictionPlaytimeRecord* record = entry ? entry->RecordAt(oldStart) : nullptr) {
    record->StartUnix = startTime;
    // Saved before the update below, which names the record by its new start.
    Policy().SetCacheAntiAddictionDataByUid(Uid(), std::move(*entry));
  }
  UpdateGameTimeCache();
}

void AntiAddictionClient::RemoveTargetStartTimeGameTimeCache(int64_t targetStartTime) {
  Policy().RemoveTargetStartTimeGameTimeCache(Uid(), targetStartTime);
}

void AntiAddictionClient::UploadGameTime(RealNameClient& realNameClient) {
  AddToFigure(Policy().UploadGameTime(realNameClient), Uid());
}

/// Beside a figure the device counts only what it has not reported, and the figure is fetched only once.
Task<> AntiAddictionClient::AddToFigure(Task<int64_t> reportedToday, std::string uid) {
  const int64_t seconds = co_await ObserveOnMainThread(std::move(reportedToday));
  // An answer for a former user is dropped. A figure of 3600 with 300 reported becomes 3900; a
  // figure of 0 stays 0, since adding to it would pass off 300 as the service's total for the day.
  if (uid == Uid() && HasFigureForToday()) GetGameTimeFromServer += seconds;
}

void AntiAddictionClient::HeartBeat() {
  Policy().HeartBeat(*_realNameClient, Uid(), Services::Core::NativeAdapter::GetUniqueId());
}

int64_t AntiAddictionClient::GetCaculatedDayGameTime() {
  return Policy().GetCaculatedDayGameTime(Uid(), HasFigureForToday() ? GetGameTimeFromServer : 0);
}

Observable<GetGameTime> AntiAddictionClient::GetGameTimeObservable(RealNameClient& realNameClient) {
  return Policy().GetGameTimeObservable(realNameClient);
}

AntiAddictionPolicy::AntiAddictionPolicy& AntiAddictionClient::Policy() const {
  if (!CurrenAntiAddictionPolicy)
    throw InvalidOperationError("There is no anti-addiction policy yet: call CheckStatus first.");
  return *CurrenAntiAddictionPolicy;
}

const std::string& AntiAddictionClient::Uid() const { return _realNameClient->RequireRealNameInfo().Uid; }

/// An identity outlasts its session, and a child must not inherit that of the adult who played before.
bool AntiAddictionClient::IsIdentified() const {
  return _realNameClient->GetCurrentRealNameInfo() && Uid() == SignedInUid();
}

/// Only the service for Vietnam keeps a figure.
bool AntiAddictionClient::HasFigureForToday() const {
  using Utils::RealNameUtils::DateInVietnam;
  return GetGameTimeFromServer > 0 &&
         DateInVietnam(DateTime::FromUnixSeconds(checked_at_)) == DateInVietnam(Utils::ServerNow());
}

}  // namespace Tavimor::RealName::Client
