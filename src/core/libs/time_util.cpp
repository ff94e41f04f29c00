#include "core/libs/time_util.h"

#include <algorithm>

#include "base/format.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Core::Libs::TimeUtil {
namespace {

using std::chrono::duration_cast;

/// The components of a span. Each has the span's sign.
struct Components {
  explicit Components(TimeSpan span)
      : Days(static_cast<int>(span / 24h)),
        Hours(static_cast<int>(span % 24h / 1h)),
        Minutes(static_cast<int>(span % 1h / 1min)),
        Seconds(static_cast<int>(span % 1min / 1s)) {}

  int Days, Hours, Minutes, Seconds;
};

DateTime StartDay() { return {2000, 1, 1}; }

DateTime LocalEpoch() {
  const std::chrono::seconds offset = Runtime::Current().Clock().ZoneOffsetAt({});
  return DateTime::UnixEpoch().ToOffset(duration_cast<DateTime::UtcOffset>(offset));
}

TimeSpan WallClockDifference(const DateTime& from, const DateTime& to) { return TimeSpan(to.Ticks() - from.Ticks()); }

std::string_view UnitWord(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Millsecond:
      return "毫秒";
    case TimeUnit::Second:
      return "秒";
    case TimeUnit::Hour:
      return "小时";
    case TimeUnit::Day:
      return "日";
    case TimeUnit::Month:
      return "月";
    case TimeUnit::Year:
      return "年";
    default:
      return "分钟";
  }
}

}  // namespace

int64_t Unix(const DateTime& dateTime) { return WallClockDifference(LocalEpoch(), dateTime) / 1s; }

DateTime ToDateTime(int64_t unixSeconds) { return LocalEpoch() + std::chrono::seconds(unixSeconds); }

DateTime Add2000_01_01Day(int dayIndex) { return StartDay().AddDays(dayIndex); }

int Subtract2000_01_01Day(const DateTime& dateTime) {
  return Components(WallClockDifference(StartDay(), dateTime)).Days;
}

int Subtract2000_01_01Day(int64_t unixSeconds) { return Subtract2000_01_01Day(ToDateTime(unixSeconds)); }

bool AtNight(const DateTime& dateTime) { return dateTime.Hour() >= 22 || dateTime.Hour() < 8; }

DateTime StartOfDay(const DateTime& date) { return date.Date(); }

DateTime EndOfDay(const DateTime& date) { return date.Date() + (24h - TimeSpan(1)); }

std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(TimeSpan span) {
  if (span <= TimeSpan::zero()) return {TimeUnit::Invalid, 0};
  const Components parts(span);
  if (parts.Days >= 1) return {TimeUnit::Day, parts.Days};
  if (parts.Hours >= 1) return {TimeUnit::Hour, parts.Hours};
  return {TimeUnit::Minute, std::max(parts.Minutes, 1)};
}

std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(int64_t seconds) {
  constexpr int64_t kLongest = TimeSpan::max() / 1s;
  return GetTimeMaxUnitFromDay2Minute(std::chrono::seconds(std::clamp<int64_t>(seconds, 0, kLongest)));
}

std::string GetTimeMaxUnitFromDay2MinuteStr(int64_t seconds) {
  return GetUnitStr(GetTimeMaxUnitFromDay2Minute(seconds));
}

std::string GetUnitStr(std::pair<TimeUnit, int> amount) {
  return Format("{0}{1}", amount.second, UnitWord(amount.first));
}

std::string ToReadableAgeString(TimeSpan span) { return Format("{0:0}", Components(span).Days / 365.25); }

std::string ToReadableString(TimeSpan span) {
  const Components parts(span);
  const bool round_up = parts.Minutes >= 1 && parts.Seconds > 30;
  std::string text;
  if (parts.Days != 0) text += Format("{0}天", parts.Days);
  if (parts.Hours != 0) text += Format("{0}小时", parts.Hours);
  if (parts.Minutes != 0) text += Format("{0}分钟", parts.Minutes + (round_up ? 1 : 0));
  return text.empty() ? Format("{0}秒", parts.Seconds) : text;
}

}  // namespace Tavimor::Services::Core::Libs::TimeUtil
