/*
 * Keeps a moment as UTC time counted from the start of year 1, with an offset beside it, and
 * converts it to and from calendar fields, Unix time and ISO 8601 text. `FromUtc` is the one place
 * here that fills in both values, after checking them together. Calendar fields are not stored but
 * worked out from the ticks at each call. Parsing reads the text front to back with `IsoScanner`
 * and judges the result only at the end.
 */
#include "base/date_time.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/error.h"

namespace Tavimor {
namespace {

namespace chrono = std::chrono;
using namespace std::chrono_literals;

constexpr chrono::sys_days kFirstDay = 1y / 1 / 1;
// Positive, since it is the distance from year 1 to 1970: 719162 days.
constexpr TimeSpan kUnixEpoch = chrono::sys_days{} - kFirstDay;
// The first moment past the range, so comparisons with it are strict and `Max` lies one tick
// below.
constexpr TimeSpan kEnd = chrono::sys_days{10000y / 1 / 1} - kFirstDay;
constexpr auto kLargestOffset = 14h;
// Seven digits to the second, so one tick is 100 nanoseconds.
constexpr size_t kFractionDigits = 7;

[[noreturn]] void ThrowOutOfRange() { throw ArgumentError("The date-time is out of range."); }

bool IsWithin(int64_t value, int64_t lowest, int64_t highest) { return value >= lowest && value <= highest; }
bool IsInRange(TimeSpan time) { return time >= TimeSpan::zero() && time < kEnd; }

// Both the UTC time and the wall clock must lie within years 1 to 9999. Midnight on 1 January of
// year 1 at +01:00 fails, because its UTC time falls before the first day.
bool IsValid(TimeSpan utc, DateTime::UtcOffset offset) {
  return chrono::abs(offset) <= kLargestOffset && IsInRange(utc) && IsInRange(utc + offset);
}

std::optional<TimeSpan> WallClockOf(int year, int month, int day, int hour, int minute, int second) {
  // The ranges are checked before the chrono types are built, as those hold months and days in too
  // few bits for any `int`. A day such as 30 February passes here and is caught by `ok()`.
  if (!IsWithin(year, 1, 9999) || !IsWithin(month, 1, 12) || !IsWithin(day, 1, 31)) return std::nullopt;
  if (!IsWithin(hour, 0, 23) || !IsWithin(minute, 0, 59) || !IsWithin(second, 0, 59)) return std::nullopt;
  const chrono::year_month_day date = chrono::year(year) / month / day;
  if (!date.ok()) return std::nullopt;
  return TimeSpan(chrono::sys_days(date) - kFirstDay) + hour * 1h + minute * 1min + second * 1s;
}

chrono::sys_days DayOf(const DateTime& time) { return kFirstDay + chrono::floor<chrono::days>(TimeSpan(time.Ticks())); }
chrono::year_month_day CalendarOf(const DateTime& time) { return DayOf(time); }
int64_t FractionOf(const DateTime& time) { return (time.TimeOfDay() % 1s).count(); }

/// Takes the pieces of an ISO 8601 text off its front. The first piece that does not fit spoils the whole.
class IsoScanner {
 public:
  explicit IsoScanner(std::string_view text) : rest_(text) {}

  bool MatchedAll() const { return fits_ && rest_.empty(); }

  bool Skip(std::string_view any_of) {
    if (rest_.empty() || any_of.find(rest_.front()) == std::string_view::npos) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Takes exactly `digits` digits. A missing one counts as 0 and marks the text as unfit, so
  // callers can read on and ask `MatchedAll` once at the end.
  int Number(int digits) {
    int value = 0;
    for (; digits > 0; --digits) value = value * 10 + Digit();
    return value;
  }

  int TwoDigitsAfter(std::string_view separator) {
    // `Skip` alone only reports whether the character was there, which suits optional parts. Here
    // the separator is required, so its absence spoils the text.
    fits_ &= Skip(separator);
    return Number(2);
  }

  /// Digits beyond the resolution are dropped.
  TimeSpan Fraction() {
    if (!Skip(".")) return {};
    // The weight falls tenfold per digit: ".25" gives 2 × 1,000,000 + 5 × 100,000 = 2,500,000
    // ticks. The seventh digit weighs one tick, and from the eighth on the weight is 0.
    TimeSpan weight = 100ms;
    TimeSpan fraction = Digit() * weight;
    while (AtDigit()) fraction += Digit() * (weight /= 10);
    return fraction;
  }

  // An empty result means that the text names no offset, which is no error; the caller then uses
  // its assumed one.
  std::optional<DateTime::UtcOffset> Offset() {
    if (Skip("Zz")) return 0min;
    const bool negative = Skip("-");
    if (!negative && !Skip("+")) return std::nullopt;
    const int hours = Number(2);
    // Accepts "+05", "+0530" and "+05:30". After a colon the minutes are required.
    const int minutes = Skip(":") || AtDigit() ? Number(2) : 0;
    fits_ &= minutes < 60;
    // The sign covers hours and minutes together: "-05:30" is -(5 * 60 + 30) = -330 minutes. Hours
    // beyond the limit are left to `IsValid`.
    return DateTime::UtcOffset(hours * 60 + minutes) * (negative ? -1 : 1);
  }

 private:
  bool AtDigit() const { return !rest_.empty() && IsWithin(rest_.front(), '0', '9'); }

  int Digit() {
    fits_ &= AtDigit();
    if (!AtDigit()) return 0;
    const int digit = rest_.front() - '0';
    rest_.remove_prefix(1);
    return digit;
  }

  std::string_view rest_;
  bool fits_ = true;
};

std::string Padded(int64_t value, size_t width) { return fmt::format("{:0{}}", value, width); }

std::string OffsetText(DateTime::UtcOffset offset) {
  const int64_t minutes = chrono::abs(offset).count();
  // The sign comes from the whole offset, because -30 minutes has 0 hours and would otherwise lose
  // it; the result is "-00:30".
  return fmt::format("{}{:02}:{:02}", offset < 0min ? '-' : '+', minutes / 60, minutes % 60);
}

// The run's length is the least number of digits, so "MMM" gives "003" for March and not a name.
// Characters without a meaning are copied as they stand. There is no quoting: a `d` within a word
// becomes the day.
std::string PatternRun(const DateTime& time, char letter, size_t length) {
  switch (letter) {
    case 'y':
      return Padded(length <= 2 ? time.Year() % 100 : time.Year(), length);
    case 'M':
      return Padded(time.Month(), length);
    case 'd':
      return Padded(time.Day(), length);
    case 'H':
      return Padded(time.Hour(), length);
    case 'm':
      return Padded(time.Minute(), length);
    case 's':
      return Padded(time.Second(), length);
    case 'f':
      // Cuts the fraction without rounding; more than seven letters still give seven digits.
      return Padded(FractionOf(time), kFractionDigits).substr(0, length);
    case 'z':
      return OffsetText(time.Offset());
    default:
      return std::string(length, letter);
  }
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, UtcOffset offset) {
  const auto wall_clock = WallClockOf(year, month, day, hour, minute, second);
  if (!wall_clock) ThrowOutOfRange();
  *this = FromTicks(wall_clock->count(), offset);
}

// Rounds down to a whole tick, also before 1970, where plain truncation would round up.
DateTime::DateTime(chrono::system_clock::time_point instant, UtcOffset offset)
    : DateTime(FromUtc(kUnixEpoch + chrono::floor<TimeSpan>(instant.time_since_epoch()), offset)) {}

DateTime DateTime::FromUtc(TimeSpan utc, UtcOffset offset) {
  if (!IsValid(utc, offset)) ThrowOutOfRange();
  DateTime time;
  time.utc_ = utc;
  time.offset_ = offset;
  return time;
}

DateTime DateTime::FromTicks(int64_t ticks, UtcOffset offset) {
  // Ticks are wall clock time, so noon at +02:00 is stored as 10:00 UTC. Checking them first keeps
  // extreme values out of the subtraction.
  if (!IsInRange(TimeSpan(ticks))) ThrowOutOfRange();
  return FromUtc(TimeSpan(ticks) - offset, offset);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) { return UnixEpoch().Add(seconds, 1s); }
DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) { return UnixEpoch().Add(milliseconds, 1ms); }
DateTime DateTime::UnixEpoch() { return FromUtc(kUnixEpoch, {}); }
DateTime DateTime::Max() { return FromUtc(kEnd - TimeSpan(1), {}); }

// Each call takes its piece off the front, so the order of these statements is the order of the
// text. Time, seconds, fraction and offset are optional, but a time needs hour and minute, and a
// fraction needs seconds.
std::optional<DateTime> DateTime::TryParse(std::string_view text, UtcOffset assumed) {
  IsoScanner scanner(text);
  const int year = scanner.Number(4);
  const int month = scanner.TwoDigitsAfter("-");
  const int day = scanner.TwoDigitsAfter("-");
  const bool has_time = scanner.Skip("Tt ");
  const int hour = has_time ? scanner.Number(2) : 0;
  const int minute = has_time ? scanner.TwoDigitsAfter(":") : 0;
  const bool has_seconds = has_time && scanner.Skip(":");
  const int second = has_seconds ? scanner.Number(2) : 0;
  const TimeSpan fraction = has_seconds ? scanner.Fraction() : TimeSpan::zero();
  const UtcOffset offset = scanner.Offset().value_or(assumed);

  const auto wall_clock = WallClockOf(year, month, day, hour, minute, second);
  if (!scanner.MatchedAll() || !wall_clock) return std::nullopt;
  const TimeSpan utc = *wall_clock + fraction - offset;
  // Checked here as well because `FromUtc` would throw, while this method reports a failure by an
  // empty result.
  return IsValid(utc, offset) ? std::optional(FromUtc(utc, offset)) : std::nullopt;
}

DateTime DateTime::Parse(std::string_view text, UtcOffset assumed) {
  if (const auto time = TryParse(text, assumed)) return *time;
  throw FormatError("The text is not an ISO 8601 date-time.");
}

int DateTime::Year() const { return static_cast<int>(CalendarOf(*this).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(*this).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(*this).day())); }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay() / 1h); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay() % 1h / 1min); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay() % 1min / 1s); }
int DateTime::Millisecond() const { return static_cast<int>(TimeOfDay() % 1s / 1ms); }
chrono::weekday DateTime::DayOfWeek() const { return DayOf(*this); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(Ticks()) % 24h; }

// Rounds down, so half a second before 1970 is -1 and not 0.
int64_t DateTime::ToUnixSeconds() const { return chrono::floor<chrono::seconds>(utc_ - kUnixEpoch).count(); }
int64_t DateTime::ToUnixMilliseconds() const { return chrono::floor<chrono::milliseconds>(utc_ - kUnixEpoch).count(); }

DateTime DateTime::Date() const { return *this - TimeOfDay(); }
// The moment stays the same and only the wall clock moves. Near either end of the range that can
// carry it outside, which throws.
DateTime DateTime::ToOffset(UtcOffset offset) const { return FromUtc(utc_, offset); }

DateTime DateTime::AddMonths(int months) const {
  // Counts months from year 0, in 64 bits so that no `int` can overflow it. For 31 January 2024
  // plus one month, the index is 24289, which gives year 2024 and remainder 1, so February.
  const int64_t index = int64_t{Year()} * 12 + (Month() - 1) + months;
  if (!IsWithin(index / 12, 1, 9999)) ThrowOutOfRange();
  const auto month = chrono::year(static_cast<int>(index / 12)) / static_cast<int>(index % 12 + 1);
  // A day the new month lacks becomes its last: 31 January turns into 29 February in 2024. Going
  // back a month then gives 29 January, so the step cannot always be undone.
  const chrono::day day = std::min(CalendarOf(*this).day(), (month / chrono::last).day());
  // Adds a whole number of days, which leaves the time of day alone.
  return *this + (chrono::sys_days(month / day) - DayOf(*this));
}

DateTime DateTime::AddYears(int years) const {
  // The bound also keeps `years * 12` within `int`.
  if (!IsWithin(years, -9999, 9999)) ThrowOutOfRange();
  return AddMonths(years * 12);
}

DateTime DateTime::Add(int64_t count, TimeSpan unit) const {
  // Limits the count before multiplying, so the product is at most `kEnd` either way and the sum
  // still fits 64 bits. `unit` must be positive. For seconds the limit is 315,537,897,600.
  const int64_t most = kEnd / unit;
  if (!IsWithin(count, -most, most)) ThrowOutOfRange();
  return FromUtc(utc_ + count * unit, offset_);
}

DateTime DateTime::AddRounded(chrono::duration<double> span) const {
  // Converting a double that is not finite or is too large to an integer is undefined, so this
  // comes before the rounding.
  if (!std::isfinite(span.count()) || chrono::abs(span) > kEnd) ThrowOutOfRange();
  return *this + chrono::round<TimeSpan>(span);
}

std::string DateTime::ToIso8601() const {
  std::string text = ToString("yyyy-MM-ddTHH:mm:ss");
  if (const int64_t fraction = FractionOf(*this)) {
    text += '.' + Padded(fraction, kFractionDigits);
    // Trailing zeros go, so 2,500,000 ticks end as ".25". The fraction is not 0 here, so a digit
    // remains after the point.
    text.erase(text.find_last_not_of('0') + 1);
  }
  return text + OffsetText(offset_);
}

std::string DateTime::ToString(std::string_view pattern) const {
  std::string text;
  while (!pattern.empty()) {
    // Finds the run of equal characters at the front: "yyyy-MM" splits into "yyyy", "-" and "MM".
    // For the last run the search finds nothing, and `min` turns that into the remaining length.
    const size_t length = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
    text += PatternRun(*this, pattern.front(), length);
    pattern.remove_prefix(length);
  }
  return text;
}

}  // namespace Tavimor
