#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/date_time.h"

namespace Tavimor::RealName {

/// Neither country has daylight saving.
inline constexpr DateTime::UtcOffset chinaOffset = std::chrono::hours(8);
inline constexpr DateTime::UtcOffset vietnamOffset = std::chrono::hours(7);

/// Dates and identity numbers. Usable from any thread.
namespace Utils::RealNameUtils {

/// 0 for a birth before 1970. Someone born on 29 February has a birthday on the 28th of a common year.
int32_t GetAgeByUnixSeconds(int64_t unixSeconds, const DateTime& now, DateTime::UtcOffset timeZoneOffset);
bool IsExpired(const DateTime& now, const DateTime& detectTime, int32_t expireDays);
/// Friday counts.
bool IsWeekendInChina(const DateTime& dateTimeOffset);
/// `endHour` is the first hour outside.
bool IsInTimeRangeChinaLocal(const DateTime& dateTimeOffset, int startHour, int endHour);

/// The start of the day in Vietnam on which `instant` falls.
DateTime DateInVietnam(const DateTime& instant);

/// Midnight, without an offset, of a date as a player types it; nothing when the texts form none.
std::optional<DateTime> ParseDate(std::string_view year, std::string_view month, std::string_view day);

/// Whether `text` is exactly `count` of the digits 0 to 9.
bool IsDigits(std::string_view text, size_t count);

/// The lengths of the Vietnamese citizen identity number, and of the older identity card's.
inline constexpr size_t kCccdLength = 12;
inline constexpr size_t kCmndLength = 9;

}  // namespace Utils::RealNameUtils
}  // namespace Tavimor::RealName
