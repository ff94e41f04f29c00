#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavimor {

/// A span of time in ticks of 100 ns, the resolution of `DateTime`.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

/// An instant between the years 1 and 9999, with the UTC offset at which its calendar fields are read. Values compare
/// and subtract as instants, whatever their offsets. Whatever would leave the range throws `ArgumentError`.
class DateTime {
 public:
  using UtcOffset = std::chrono::minutes;

  /// 0001-01-01T00:00:00+00:00.
  constexpr DateTime() = default;
  /// What a calendar and a clock show at `offset`.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, UtcOffset offset = {});
  /// The given instant, seen at `offset`.
  explicit DateTime(std::chrono::system_clock::time_point instant, UtcOffset offset = {});

  /// `ticks` counts on the wall clock at `offset`, as `Ticks()` does.
  static DateTime FromTicks(int64_t ticks, UtcOffset offset = {});
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);
  static DateTime UnixEpoch();
  static DateTime Max();

  /// Reads ISO 8601: a date, then optionally 'T' or a space and a time, then optionally 'Z' or an offset. A text that
  /// names no offset is taken to be at `assumed`.
  static std::optional<DateTime> TryParse(std::string_view text, UtcOffset assumed = {});
  /// As `TryParse`, but throws `FormatError`.
  static DateTime Parse(std::string_view text, UtcOffset assumed = {});

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  std::chrono::weekday DayOfWeek() const;
  TimeSpan TimeOfDay() const;
  UtcOffset Offset() const { return offset_; }

  /// Ticks since the start of year 1: on the wall clock, and in UTC.
  int64_t Ticks() const { return (utc_ + offset_).count(); }
  int64_t UtcTicks() const { return utc_.count(); }
  /// Both round toward the past, also before 1970.
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;

  /// Midnight at the start of this day, at the same offset.
  DateTime Date() const;
  /// The same instant at another offset.
  DateTime ToOffset(UtcOffset offset) const;
  DateTime ToUtc() const { return ToOffset({}); }

  /// A day that the new month lacks becomes that month's last.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  DateTime AddDays(int64_t days) const { return Add(days, std::chrono::days(1)); }

  /// "2024-05-01T04:30:00.25+00:00": the fraction only where there is one, the offset always.
  std::string ToIso8601() const;
  /// Fills in a pattern such as "yyyy-MM-dd HH:mm:ss". It knows runs of y, M, d, H, m, s, f (digits of the fraction)
  /// and z (the offset, as "+08:00"); every other character stands for itself.
  std::string ToString(std::string_view pattern) const;

  /// Takes any duration; one with a floating-point count is rounded to a tick.
  template <typename Rep, typename Period>
  DateTime operator+(std::chrono::duration<Rep, Period> span) const {
    if constexpr (std::is_floating_point_v<Rep>) {
      return AddRounded(span);
    } else if constexpr (std::ratio_less_v<Period, TimeSpan::period>) {
      return Add(std::chrono::floor<TimeSpan>(span).count(), TimeSpan(1));
    } else {
      return Add(span.count(), std::chrono::duration<int64_t, Period>(1));
    }
  }
  template <typename Rep, typename Period>
  DateTime operator-(std::chrono::duration<Rep, Period> span) const {
    return *this + -span;
  }
  TimeSpan operator-(const DateTime& earlier) const { return utc_ - earlier.utc_; }

  bool operator==(const DateTime& other) const { return utc_ == other.utc_; }
  std::strong_ordering operator<=>(const DateTime& other) const { return UtcTicks() <=> other.UtcTicks(); }

 private:
  static DateTime FromUtc(TimeSpan utc, UtcOffset offset);
  DateTime Add(int64_t count, TimeSpan unit) const;
  DateTime AddRounded(std::chrono::duration<double> span) const;

  TimeSpan utc_{};
  UtcOffset offset_{};
};

}  // namespace Tavimor
