/*
 * Works out ages, time windows and typed dates from the arguments alone, keeping no state. Where a
 * calendar day or an hour counts, the instant is first moved to a given or fixed offset, so the
 * device's time zone has no say.
 */
#include "realname/utils.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/runtime/log.h"

namespace Tavimor::RealName::Utils::RealNameUtils {
namespace {

// Commas are dropped first, so "2,024" gives 2024, while 5.5 gives nothing.
std::optional<int> ParseWholeNumber(std::string_view text) {
  const std::optional<double> number = ParseDouble(ReplaceAll(text, ",", ""));
  // The range must be checked before the cast, which is undefined for a double that does not fit
  // an int. NaN fails the comparison with itself, and infinity the range.
  if (!number || *number != std::trunc(*number) || std::abs(*number) > INT32_MAX) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

int32_t GetAgeByUnixSeconds(int64_t unixSeconds, const DateTime& now, DateTime::UtcOffset timeZoneOffset) {
  if (unixSeconds < 0) return 0;
  const DateTime birth = DateTime::FromUnixSeconds(unixSeconds).ToOffset(timeZoneOffset).Date();
  const DateTime today = now.ToOffset(timeZoneOffset).Date();
  const int32_t years = today.Year() - birth.Year();
  // The difference in years is one too many until the birthday. Born on 2006-09-10 and seen on
  // 2024-09-09, 18 years lead to 2024-09-10, still ahead, so the age is 17.
  return today < birth.AddYears(years) ? years - 1 : years;
}

bool IsExpired(const DateTime& now, const DateTime& detectTime, int32_t expireDays) {
  // Measures elapsed time, not calendar days: with a limit of 1, exactly 24 hours is not yet
  // expired.
  return now - detectTime > std::chrono::duration<double, std::chrono::days::period>(expireDays);
}

bool IsWeekendInChina(const DateTime& dateTimeOffset) {
  // ISO numbers run from Monday as 1 to Sunday as 7, so one comparison takes in the last three
  // days. Thursday 17:00 UTC is already Friday 01:00 in China.
  return dateTimeOffset.ToOffset(chinaOffset).DayOfWeek().iso_encoding() >= std::chrono::Friday.iso_encoding();
}

bool IsInTimeRangeChinaLocal(const DateTime& dateTimeOffset, int startHour, int endHour) {
  const int hour = dateTimeOffset.ToOffset(chinaOffset).Hour();
  // Needs `startHour` below `endHour`; a range over midnight, such as 22 to 6, matches no hour.
  return hour >= startHour && hour < endHour;
}

DateTime DateInVietnam(const DateTime& instant) { return instant.ToOffset(vietnamOffset).Date(); }

std::optional<DateTime> ParseDate(std::string_view year, std::string_view month, std::string_view day) {
  const auto y = ParseWholeNumber(year), m = ParseWholeNumber(month), d = ParseWholeNumber(day);
  if (!y || !m || !d) return std::nullopt;
  try {
    // Three whole numbers may still form no date, such as 30 February; the constructor's refusal
    // becomes an empty result.
    return DateTime(*y, *m, *d);
  } catch (const ArgumentError& error) {
    Log::Info("[MT] Invalid Date: {}", error.what());
    return std::nullopt;
  }
}

bool IsDigits(std::string_view text, size_t count) {
  return text.size() == count && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace Tavimor::RealName::Utils::RealNameUtils
