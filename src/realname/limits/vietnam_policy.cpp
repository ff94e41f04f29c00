/*
 * Decides on play by age first and by today's seconds second, and keeps the sessions that those
 * seconds come from. `UpdateGameTimeCache` stretches a session's record, `UploadGameTime` sends
 * what lies between `HasReportedTimes` and `Playtime`, and `MarkReported` moves `HasReportedTimes`
 * up once the service has accepted it. `GetCaculatedDayGameTime` then adds the unreported rest to
 * the service's figure. A session is identified by its start time throughout, so that must not
 * change while it runs.
 */
#include "realname/limits/vietnam_policy.h"

#include <algorithm>

#include "base/numbers.h"
#include "realname/config_manager.h"
#include "realname/identity/real_name_client.h"
#include "realname/limits/anti_addiction_client.h"
#include "realname/service_call.h"

namespace Tavimor::RealName::AntiAddictionPolicy {
namespace {

using namespace Utils::RealNameUtils;
using Client::RealNameClient;
using Record = AntiAddictionPlaytimeRecord;

// Goes with both the query and the report of play time.
constexpr const char* kCountry = "VN";
// Both bounds are inclusive: the notice covers 9000 to 10799 seconds, and 10800 stops play.
constexpr std::chrono::seconds kNoticeAfter = 150min;
constexpr std::chrono::seconds kStopAfter = 180min;

constexpr Term kAdultsOnly{"realname/only_18_can_play", "游戏仅限18岁以上玩家，无法完成注册"};
constexpr Term kNotice{
    "realname/vn_play_time_limit_150_minutes",
    "Bạn đã đạt 150 phút chơi game trong ngày, chỉ còn có thể chơi thêm 30 phút sẽ không thể tiếp tục trò chơi."};
constexpr Term kStop{"realname/vn_play_time_limit_180_minutes",
                     "Bạn đã đạt giới hạn 180 phút một ngày chơi game, không thể tiếp tục trò chơi."};
constexpr FailureTexts kGameTimeFailures{"[MT] GetGameTime Fail ",
                                         {"realname/unknown_error_get_game_time", "获取游戏时间失败，未知错误"}};

// Takes the service by value, so that it lives until the answer arrives. A failed call becomes an
// `Err` instead of an exception.
Task<GetGameTime> FetchGameTime(std::shared_ptr<Idcheck::V1::IdcheckClient> service) {
  try {
    co_return GetGameTime::Ok({(co_await ObserveOnMainThread(service->GetGameTimeAsync({kCountry}))).Seconds});
  } catch (const std::exception&) {
    co_return GetGameTime::Err(MapFailure(std::current_exception(), kGameTimeFailures));
  }
}

}  // namespace

Observable<CheckCanPurchase> AntiAddictionPolicy_Vietnam::CanPurchase(double, RealNameClient&) {
  return Just(CheckCanPurchase::Ok({}));
}

Observable<CheckCanPlay> AntiAddictionPolicy_Vietnam::CanPlay(RealNameClient& realNameClient,
                                                              Client::AntiAddictionClient& antiAddictionClient) {
  if (IsUnderAge(realNameClient.RequireRealNameInfo())) {
    CanPlayError refusal{{VietnamAgeLimit, "Can not play, Vietnam age limit", kAdultsOnly.InVietnamese()}};
    // The default is true, but counting play time cannot change a refusal by age.
    refusal.NeedAntiAddictionPoller = false;
    return Just(CheckCanPlay::Err(refusal));
  }
  const std::chrono::seconds played(antiAddictionClient.GetCaculatedDayGameTime());
  // Must come before the notice: at 10800 seconds both conditions can hold, and the notice would
  // let play go on.
  if (played >= kStopAfter)
    return Just(CheckCanPlay::Err(
        {{VietnamPlayTimeLimit180, "Can not play, Vietnam PlayTime limit 180 minutes", kStop.InVietnamese()}}));
  if (played >= kNoticeAfter && !antiAddictionClient.HasNoticedVN150) {
    CanPlayError notice{
        {VietnamPlayTimeLimit150, "Can not play, Vietnam PlayTime limit 150 minutes", kNotice.InVietnamese()}};
    // The notice travels as an `Err`, so a caller must look at this flag before it treats the
    // result as a refusal.
    notice.JustNotice = true;
    return Just(CheckCanPlay::Err(notice));
  }
  return Just(CheckCanPlay::Ok({.NeedAntiAddictionPoller = true}));
}

// The number can only refuse; passing it still leaves the birth date to check. Someone born in
// December 2007 is 18 by number in June 2025, but 17 by birth date, and so under age.
bool AntiAddictionPolicy_Vietnam::IsUnderAge(const RealNameInfo& info) {
  if (IsDigits(info.IdCardNumber, kCccdLength) && !IsAdult(GetAgeByCCCD(info.IdCardNumber))) return true;
  return !IsAdult(GetAge(info.BirthDateUnixTime));
}

uint32_t AntiAddictionPolicy_Vietnam::GetAgeByCCCD(std::string_view cccdId) {
  if (!IsDigits(cccdId, kCccdLength)) throw ArgumentError("A citizen identity number has 12 digits.");
  // The fourth digit selects the century, with one value for men and one for women in each row.
  // The next two are the year within it: `07` in a row whose `FromYear` is 2000 gives 2007.
  const int digit = cccdId[3] - '0';
  const auto century =
      std::ranges::find_if(Config::RealNameConfigManager::Instance().GenderNumberWithYears,
                           [digit](const auto& row) { return row.MaleNumber == digit || row.FemaleNumber == digit; });
  const int year = century->FromYear + *ParseInteger(cccdId.substr(4, 2));
  // With 1 January in Vietnam's own offset, the birthday has passed on every day of the year.
  return GetAge(DateTime(year, 1, 1, 0, 0, 0, vietnamOffset).ToUnixSeconds());
}

/// How many of a session's seconds `from` to `to`, counted from its start, fall on today.
int64_t AntiAddictionPolicy_Vietnam::SecondsToday(const Record& record, int64_t from, int64_t to) const {
  const DateTime today = Now().Date();
  // A session from 23:30 yesterday with 3600 seconds gives 1800 for the range 0 to 3600. If 2400
  // were reported, the range starts at 00:10 and gives 1200.
  const int64_t begin = std::max(record.StartUnix + from, today.ToUnixSeconds());
  const int64_t end = std::min(record.StartUnix + to, today.AddDays(1).ToUnixSeconds());
  // A range that lies wholly on another day ends before it begins, and counts as 0.
  return std::max<int64_t>(0, end - begin);
}

int64_t AntiAddictionPolicy_Vietnam::GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) {
  const auto entry = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!entry) return gameTimeFromServer;
  int64_t total = gameTimeFromServer;
  // With 6000 from the service and a session today of 3600 seconds, 3000 of them reported, the
  // total is 6600. With 0 from the service it is 3600.
  for (const Record& record : entry->PlaytimeRecords)
    total += SecondsToday(record, gameTimeFromServer > 0 ? record.HasReportedTimes : 0, record.Playtime);
  return total;
}

void AntiAddictionPolicy_Vietnam::UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime,
                                                      bool) {
  auto entry = GetCacheAntiAddictionCacheDataByUid(uid).value_or(AntiAddictionCacheDataItem());
  entry.Version = Config::RealNameCacheManager::Version;
  entry.Tag = Tag();
  entry.Uid = uid;
  // Points into the entry's own list, so it is valid only until that list changes or the entry is
  // moved.
  Record* record = entry.RecordAt(starUnixTime);
  if (!record) record = &entry.PlaytimeRecords.emplace_back(Record{.StartUnix = starUnixTime});
  record->EndUnix = nowUnixTime;
  // Measured from the start each time, not added up, so repeated calls do no harm.
  // `HasReportedTimes` is left alone, or reported seconds would be sent again.
  record->Playtime = nowUnixTime - starUnixTime;
  SetCacheAntiAddictionDataByUid(uid, std::move(entry));
}

void AntiAddictionPolicy_Vietnam::RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) {
  auto entry = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!entry) return;
  const bool found = std::erase_if(entry->PlaytimeRecords,
                                   [&](const Record& record) { return record.StartUnix == targetStartTime; }) > 0;
  Log::Info("[MT] AntiAddictionPolicy_Vietnam Remove Record {}, Found:{}", targetStartTime, found);
  // Saved even if nothing matched, which still drops outdated sessions.
  SetCacheAntiAddictionDataByUid(uid, std::move(*entry));
}

void AntiAddictionPolicy_Vietnam::HeartBeat(RealNameClient&, const std::string&, const std::string&) {
  Log::Info("[MT] AntiAddictionPolicy_Vietnam HeartBeat Default");
}

Task<int64_t> AntiAddictionPolicy_Vietnam::UploadGameTime(RealNameClient& realNameClient) {
  const std::string& uid = realNameClient.RequireRealNameInfo().Uid;
  const auto entry = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!entry) {
    Log::Info("[MT] AntiAddictionPolicy_Vietnam UploadGameTime No Record Need Upload");
    return CompletedTask<int64_t>(0);
  }

  const DateTime today = Now().Date();
  Records unreported;
  int64_t seconds = 0;
  for (const Record& record : entry->PlaytimeRecords) {
    const DateTime began = InRegion(record.StartUnix).Date();
    // Yesterday's sessions are included because they may have run past midnight or missed their
    // report.
    if ((began != today && began != today.AddDays(-1)) || record.HasReportedTimes >= record.Playtime) continue;
    // The copy fixes `Playtime` as it was sent, which `MarkReported` needs later.
    unreported.push_back(record);
    seconds += record.Playtime - record.HasReportedTimes;
  }
  Log::Info("[MT] AntiAddictionPolicy_Vietnam UploadGameTime At {}, Seconds:{}", Now().ToIso8601(), seconds);
  return AwaitReport(realNameClient.Client->GameTimeReportAsync({seconds, kCountry}), uid, std::move(unreported));
}

// Takes its arguments by value because they must outlast the wait.
Task<int64_t> AntiAddictionPolicy_Vietnam::AwaitReport(Task<> report, std::string uid, Records sent) {
  try {
    // Back to the main thread before the cache is touched.
    co_await ObserveOnMainThread(std::move(report));
    co_return MarkReported(uid, sent);
  } catch (const std::exception& error) {
    Log::Error("[MT] AntiAddictionPolicy_Vietnam UploadGameTime Fail {}", error.what());
    co_return 0;
  }
}

/// The sessions may have grown while the report was under way, so the entry is read again.
int64_t AntiAddictionPolicy_Vietnam::MarkReported(const std::string& uid, const Records& sent) {
  auto entry = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!entry) return 0;
  int64_t secondsToday = 0;
  for (const Record& reported : sent) {
    Record* record = entry->RecordAt(reported.StartUnix);
    // The session may have been removed during the wait.
    if (!record) continue;
    // Must precede the update below, which would empty the range. If 600 was sent, 400 was
    // reported before and the session has grown to 700, this counts up to 200 and leaves 100 for
    // the next report.
    secondsToday += SecondsToday(*record, record->HasReportedTimes, reported.Playtime);
    // Never moves back, even if a later report was marked first.
    record->HasReportedTimes = std::max(record->HasReportedTimes, reported.Playtime);
  }
  SetCacheAntiAddictionDataByUid(uid, std::move(*entry));
  return secondsToday;
}

Observable<GetGameTime> AntiAddictionPolicy_Vietnam::GetGameTimeObservable(RealNameClient& realNameClient) {
  // Captures the service alone, so the query depends on neither this policy nor `realNameClient`.
  return Observable<GetGameTime>([service = realNameClient.Client](auto) { return FetchGameTime(service); });
}

}  // namespace Tavimor::RealName::AntiAddictionPolicy
