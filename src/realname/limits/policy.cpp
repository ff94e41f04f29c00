/*
 * Gives the base policy's throwing defaults, the two answers of the unlimited policy, and what
 * regional policies share: cached entries and ages. Both regional parts take their time from
 * `Now()`, the server's clock at the region's offset. An entry passes a version check when loaded
 * and loses outdated sessions when saved.
 */
#include "realname/limits/policy.h"

#include <algorithm>

#include "realname/server_time_poller.h"
#include "realname/service_call.h"

namespace Tavimor::RealName::AntiAddictionPolicy {
namespace {

using Client::AntiAddictionClient;
using Client::RealNameClient;
using Config::RealNameCacheManager;
using Entry = AntiAddictionCacheDataItem;

// Counted from a session's start, not its end.
constexpr std::chrono::days kRecordLifetime(7);

}  // namespace

std::filesystem::path AntiAddictionPolicy::AntiAddictionCachePath() const {
  return RealNameCacheManager::PathOf("AntiAddiction", Tag());
}

// These throw from the call itself, even where an `Observable` or `Task` is the result, so an
// error handler on the result would not see it.
Observable<CheckCanPurchase> AntiAddictionPolicy::CanPurchase(double, RealNameClient&) { NotImplemented(); }
Observable<CheckCanPlay> AntiAddictionPolicy::CanPlay(RealNameClient&, AntiAddictionClient&) { NotImplemented(); }
std::optional<Entry> AntiAddictionPolicy::GetCacheAntiAddictionCacheDataByUid(const std::string&) { NotImplemented(); }
void AntiAddictionPolicy::SetCacheAntiAddictionDataByUid(const std::string&, Entry) { NotImplemented(); }
void AntiAddictionPolicy::RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) { NotImplemented(); }
uint32_t AntiAddictionPolicy::GetAge(int64_t) { NotImplemented(); }
bool AntiAddictionPolicy::IsAdult(uint32_t) { NotImplemented(); }
void AntiAddictionPolicy::UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) { NotImplemented(); }
void AntiAddictionPolicy::UpdateMonthPurchaseAmount(const std::string&, double, int64_t) { NotImplemented(); }
void AntiAddictionPolicy::HeartBeat(RealNameClient&, const std::string&, const std::string&) { NotImplemented(); }
Task<int64_t> AntiAddictionPolicy::UploadGameTime(RealNameClient&) { NotImplemented(); }
Observable<GetGameTime> AntiAddictionPolicy::GetGameTimeObservable(RealNameClient&) { NotImplemented(); }
int64_t AntiAddictionPolicy::GetCaculatedDayGameTime(const std::string&, int64_t) { NotImplemented(); }

Observable<CheckCanPurchase> AntiAddictionPolicy_NoLimit::CanPurchase(double, RealNameClient&) {
  return Just(CheckCanPurchase::Ok({}));
}

// The empty result leaves `NeedAntiAddictionPoller` false, so no play time is counted.
Observable<CheckCanPlay> AntiAddictionPolicy_NoLimit::CanPlay(RealNameClient&, AntiAddictionClient&) {
  return Just(CheckCanPlay::Ok({}));
}

// An entry of an incompatible version reads as no entry, so callers have one empty case to handle.
std::optional<Entry> RegionalPolicy::GetCacheAntiAddictionCacheDataByUid(const std::string& uid) {
  auto entry = RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath());
  return entry && RealNameCacheManager::IsCompatible(entry->Version) ? entry : std::nullopt;
}

// The save gets only the entry and the path, so the entry must already carry its `Uid`.
void RegionalPolicy::SetCacheAntiAddictionDataByUid(const std::string&, Entry cacheDataItem) {
  const int64_t now = Now().ToUnixSeconds();
  std::erase_if(cacheDataItem.PlaytimeRecords, [now](const AntiAddictionPlaytimeRecord& record) {
    // A session that began exactly 604800 seconds ago stays; one second older and it goes.
    if (record.StartUnix <= now) return record.StartUnix < now - std::chrono::seconds(kRecordLifetime).count();
    Log::Error("[MT] Playtime Record Starts In The Future: {}, Now: {}", record.StartUnix, now);
    return true;
  });
  RealNameCacheManager::Instance().SaveAntiAddictionCacheData(cacheDataItem, AntiAddictionCachePath());
}

uint32_t RegionalPolicy::GetAge(int64_t timestamp) {
  const DateTime birth = InRegion(timestamp);
  const DateTime now = Now();
  // Pairs compare month first, then day. Born on 15 June 2007, a user is 17 on 14 June 2025 and 18
  // a day later.
  const bool beforeBirthday = std::pair(now.Month(), now.Day()) < std::pair(birth.Month(), birth.Day());
  return static_cast<uint32_t>(std::max(0, now.Year() - birth.Year() - (beforeBirthday ? 1 : 0)));
}

DateTime RegionalPolicy::Now() const { return Utils::ServerNow().ToOffset(offset_); }

}  // namespace Tavimor::RealName::AntiAddictionPolicy
