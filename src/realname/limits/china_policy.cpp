/*
 * Applies mainland China's limits for minors on play and spending, working from the age that the
 * real-name info gives. Play is decided on the spot from the age, the hour and the calendar. A
 * purchase passes the age bands and the limit for one payment, then the cached monthly total, and
 * last the total from the service, so that the local checks can spare a request. Play time is not
 * counted here: the upload reports 0 seconds and the query gives an empty result.
 */
#include "realname/limits/china_policy.h"

#include <algorithm>

#include "base/format.h"
#include "realname/identity/real_name_client.h"
#include "realname/service_call.h"

namespace Tavimor::RealName::AntiAddictionPolicy {
namespace {

using Client::RealNameClient;
using Config::RealNameCacheManager;
using Config::RealNameConfigManager;
using Idcheck::V1::IdcheckClient;
using Band = Config::PaymentLimit_China_2024;

constexpr int kPlayHour = 20;
constexpr double kFenPerYuan = 100;

constexpr Term kUnderCadpaAge{
    "antiaddiction/can_not_play_under_cadpa_age_limit",
    "本游戏暂不支持实名认证为{0}周岁以下的用户登录游玩。{1}"
    "周岁及以上的未成年人用户，只能在周五、周六、周日和法定节假日的20时至21时进行游戏，其他时间不可进行游戏。"};
constexpr Term kOutsidePlayHour{"antiaddiction/can_not_play_in_allowed_time",
                                "亲爱的玩家，您当前登录账号的实名信息为未成年人，根据国家新闻出版署《关于防止未成年人沉"
                                "迷网络游戏工作的通知》与《关于进一步严格管理 "
                                "切实防止未成年人沉迷网络游戏的通知》要求，目前已对您进行登录限制。未成年人只能在周五、"
                                "周六、周日和法定节假日的20时至21时进行游戏，其他时间不可进行游戏。"};
constexpr Term kOverOnceLimit{
    "antiaddiction/price_exceed_once_limit",
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格管理 "
    "切实防止未成年人沉迷网络游戏的通知》要求，{0}周岁以上未满{1}周岁的用户，单次充值金额不得超过{2}"
    "元人民币，每月充值金额累计不得超过{3}元人民币。请合理安排，适度消费。"};
constexpr Term kOverMonthlyLimit{"antiaddiction/price_exceed_monthly_limit", kOverOnceLimit.Default};
constexpr Term kNoBand{"antiaddiction/payment_limit_not_found",
                       "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格管理 "
                       "切实防止未成年人沉迷网络游戏的通知》，未满{0}周岁的用户不能充值。请合理安排，适度消费。"};
constexpr Term kTooYoungToPay{"antiaddiction/payment_limit_not_enough",
                              "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格管理 "
                              "切实防止未成年人沉迷网络游戏的通知》要求，未满{0}周岁的用户不能充值。"};
constexpr FailureTexts kAmountFailures{"[MT] GetPurchasedAmount Fail ",
                                       {"realname/unknown_error_get_purchased_amount", "获取支付金额失败，未知错误"}};
constexpr FailureTexts kHeartBeatFailures{"[MT] SessionHeartBeat Fail ", {}};

/// Only the default text of these terms has placeholders; a translation is shown as it stands.
std::string WithAge(const Term& term, uint32_t age) {
  // The age is passed twice because `kUnderCadpaAge` has it at both `{0}` and `{1}`.
  return Term{term.Key, Format(term.Default, age, age)}.Localized();
}

std::string WithLimits(const Term& term, const Band& band) {
  // The lookup comes first here, so placeholders in a translation are filled too.
  return Format(term.Localized(), band.AgeStart, band.AgeEnd, band.OnceLimit, band.MonthlyLimit);
}

CheckCanPurchase OverMonthlyLimit(const Band& band) {
  return CheckCanPurchase::Err(
      {CanPurchasePriceExceedMonthlyLimit, "Price exceed monthly limit", WithLimits(kOverMonthlyLimit, band)});
}

bool IsPlayDay(const DateTime& today) {
  const auto& config = RealNameConfigManager::Instance();
  const auto isIn = [&](const std::vector<DateTime>& days) { return std::ranges::find(days, today) != days.end(); };
  // The first match wins, so the order ranks the lists: a Saturday in `WorkDays` is no play day
  // while `UseTiaoXiu` is on, unless `Holidays` or `TiaoXiuDays` has it too. `today` must be a
  // bare date, since the lists are searched for an equal value.
  if (isIn(config.Holidays)) return true;
  if (config.UseTiaoXiu() && isIn(config.TiaoXiuDays)) return true;
  if (config.UseTiaoXiu() && isIn(config.WorkDays)) return false;
  return Utils::RealNameUtils::IsWeekendInChina(today);
}

Task<GetPurchaseAmount> FetchPurchasedAmount(std::shared_ptr<IdcheckClient> service) {
  try {
    const auto reply = co_await AskService([&](auto token) { return service->GetPurchasedAmountAsync(token); });
    co_return GetPurchaseAmount::Ok({reply.Amount});
  } catch (const std::exception&) {
    co_return GetPurchaseAmount::Err(MapFailure(std::current_exception(), kAmountFailures));
  }
}

// `HeartBeat` does not wait for this task, so failures have to end here, in the log.
Task<> LogHeartBeat(Task<> request) {
  try {
    co_await ObserveOnMainThread(std::move(request));
    Log::Info("[MT] SessionHeartBeat Success");
  } catch (const std::exception&) {
    const StatusError error = MapFailure(std::current_exception(), kHeartBeatFailures);
    Log::Error("{}{}: {}", kHeartBeatFailures.LogPrefix, error.StatusCode, error.RawMessage);
  }
}

}  // namespace

Observable<CheckCanPlay> AntiAddictionPolicy_ChinaMainLand::CanPlay(RealNameClient& realNameClient,
                                                                    Client::AntiAddictionClient&) {
  const auto& config = RealNameConfigManager::Instance();
  const uint32_t age = GetAge(realNameClient.RequireRealNameInfo().BirthDateUnixTime);
  // Comes before the adult test, so the configured least age binds whatever `IsAdult` says.
  if (const uint32_t least = config.GetAgeOfCadpa(); config.IsCadpaLimit() && age < least)
    return Just(
        CheckCanPlay::Err({{CadpaAgeLimit, "Can not play under CADPA age limit", WithAge(kUnderCadpaAge, least)}}));
  if (IsAdult(age)) return Just(CheckCanPlay::Ok({}));

  const DateTime now = Now();
  // The one case that asks for the poller: a minor let in during the hour has to be checked again,
  // so that play can stop when it ends.
  if (Utils::RealNameUtils::IsInTimeRangeChinaLocal(now, kPlayHour, kPlayHour + 1) && IsPlayDay(now.Date()))
    return Just(CheckCanPlay::Ok({.NeedAntiAddictionPoller = true}));
  return Just(
      CheckCanPlay::Err({{CanPlayNotInAllowedTime, "Can not play in allowed time", kOutsidePlayHour.Localized()}}));
}

Observable<CheckCanPurchase> AntiAddictionPolicy_ChinaMainLand::CanPurchase(double price,
                                                                            RealNameClient& realNameClient) {
  const RealNameInfo& info = realNameClient.RequireRealNameInfo();
  const uint32_t age = GetAge(info.BirthDateUnixTime);
  if (IsAdult(age)) return Just(CheckCanPurchase::Ok({.RemainingAmount = CanPurchaseResult::kAdult}));

  const std::vector<Band>& bands = RealNameConfigManager::Instance().PaymentLimitChina2024;
  // The first row stands for those too young to pay, so the table must have a row and begin with
  // the youngest. If it ends at 8, an age of 7 is refused here and 8 goes on to the search.
  const uint32_t leastAge = bands.front().AgeEnd;
  if (age < leastAge)
    return Just(
        CheckCanPurchase::Err({PaymentLimitNotEnough, "Payment limit not found", WithAge(kTooYoungToPay, leastAge)}));
  // Bands are half-open: with 8 to 16 and 16 to 18, an age of 16 falls in the second alone.
  const auto band =
      std::ranges::find_if(bands, [age](const Band& row) { return row.AgeStart <= age && age < row.AgeEnd; });
  if (band == bands.end())
    return Just(CheckCanPurchase::Err({PaymentLimitNotFound, "Payment limit not found", WithAge(kNoBand, leastAge)}));

  const double amount = price / kFenPerYuan;
  // Reaching the limit is allowed: a price of 5000 is 50 yuan and passes a limit of 50, while 5001
  // does not.
  if (amount > band->OnceLimit)
    return Just(CheckCanPurchase::Err(
        {CanPurchasePriceExceedOnceLimit, "Price exceed once limit", WithLimits(kOverOnceLimit, *band)}));
  if (IsOverCachedTotal(info.Uid, amount, *band)) return Just(OverMonthlyLimit(*band));
  // The band and the uid are copied because the check runs after this call has returned.
  return Observable<CheckCanPurchase>(
      [self = Shared(), query = GetPurchasedAmount(realNameClient), uid = info.Uid, amount, band = *band](auto) {
        return self->CheckMonthlyTotal(query, uid, amount, band);
      });
}

bool AntiAddictionPolicy_ChinaMainLand::IsOverCachedTotal(const std::string& uid, double amount, const Band& band) {
  const auto entry = GetCacheAntiAddictionCacheDataByUid(uid);
  // A cached total can refuse but not approve; what it lets through still goes on to
  // `CheckMonthlyTotal`. With a limit of 200 and 180 cached, 30 is refused and 20 goes on.
  if (!entry || amount + entry->MonthPurchaseAmount <= band.MonthlyLimit) return false;
  const DateTime fetched = InRegion(entry->PurchaseMonthUnix);
  const DateTime now = Now();
  // Year and month must both match, or a total from last March would count against this one.
  return fetched.Year() == now.Year() && fetched.Month() == now.Month();
}

Task<CheckCanPurchase> AntiAddictionPolicy_ChinaMainLand::CheckMonthlyTotal(Observable<GetPurchaseAmount> query,
                                                                            std::string uid, double amount, Band band) {
  co_await OnMainThread();
  // While throttled, the purchase passes without a comparison to the monthly total, and the status
  // code tells the caller so. A failed query below is treated alike.
  if (!co_await CheckPurchasedAmountThrottled())
    co_return CheckCanPurchase::Ok({.StatusCode = GetPurchasedAmountThrottled});

  const GetPurchaseAmount total = co_await BehindLoadingWindow(query.Start());
  if (!total.IsOk()) {
    Log::Error("{}{}: {}", kAmountFailures.LogPrefix, total.Error.StatusCode, total.Error.RawMessage);
    co_return CheckCanPurchase::Ok({.StatusCode = GetPurchasedAmountFailed});
  }
  const double spent = total.Data.PurchasedAmount;
  // Saved before the comparison, so that a refusal also leaves `IsOverCachedTotal` a recent total.
  // The purchase at hand is not taken off the remaining amount: a limit of 200 with 150 spent
  // gives 50, even when 30 is being bought.
  UpdateMonthPurchaseAmount(uid, spent, Now().ToUnixSeconds());
  if (amount + spent > band.MonthlyLimit) co_return OverMonthlyLimit(band);
  co_return CheckCanPurchase::Ok({.RemainingAmount = band.MonthlyLimit - spent});
}

Observable<bool> AntiAddictionPolicy_ChinaMainLand::CheckPurchasedAmountThrottled() {
  return Observable<bool>([self = Shared()](auto) {
    const Duration now = Runtime::Current().Clock().RealTime();
    const bool mayAsk = now >= self->throttled_until_;
    // Moved by a granted request alone, so repeated tries do not extend the wait. It moves before
    // the answer is known, so a failed query counts too.
    if (mayAsk) self->throttled_until_ = now + ThrottleDuration;
    return CompletedTask(mayAsk);
  });
}

Observable<GetPurchaseAmount> AntiAddictionPolicy_ChinaMainLand::GetPurchasedAmount(
    RealNameClient& realNameClient) const {
  return Observable<GetPurchaseAmount>(
      [service = realNameClient.Client](auto) { return FetchPurchasedAmount(service); });
}

void AntiAddictionPolicy_ChinaMainLand::UpdateMonthPurchaseAmount(const std::string& uid, double amount,
                                                                  int64_t nowUnixTime) {
  const auto& cache = RealNameCacheManager::Instance();
  const AntiAddictionCacheDataItem fresh{.Version = RealNameCacheManager::Version, .Tag = Tag(), .Uid = uid};
  // The entry is loaded first to keep its other fields, such as the play-time records.
  auto entry = cache.LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath()).value_or(fresh);
  entry.MonthPurchaseAmount = amount;
  entry.PurchaseMonthUnix = nowUnixTime;
  cache.SaveAntiAddictionCacheData(entry, AntiAddictionCachePath());
}

void AntiAddictionPolicy_ChinaMainLand::HeartBeat(RealNameClient& realNameClient, const std::string& uid,
                                                  const std::string& deviceid) {
  LogHeartBeat(realNameClient.Client->SessionHeartBeatAsync({.Sessionid = uid, .Deviceid = deviceid}));
}

Task<int64_t> AntiAddictionPolicy_ChinaMainLand::UploadGameTime(RealNameClient&) {
  Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand UploadGameTime Default");
  return CompletedTask<int64_t>(0);
}

Observable<GetGameTime> AntiAddictionPolicy_ChinaMainLand::GetGameTimeObservable(RealNameClient&) {
  return Just(GetGameTime::Ok({}));
}

std::shared_ptr<AntiAddictionPolicy_ChinaMainLand> AntiAddictionPolicy_ChinaMainLand::Shared() {
  // The aliasing constructor shares ownership with the pointer from `shared_from_this` but points
  // at the derived type, so the lambdas can call this class's own methods.
  return {shared_from_this(), this};
}

}  // namespace Tavimor::RealName::AntiAddictionPolicy
