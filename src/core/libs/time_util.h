#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/date_time.h"

namespace Tavimor::Services::Core::Libs {

enum class TimeUnit { Invalid, Millsecond, Second, Minute, Hour, Day, Week, Month, Year };

/// Dates and spans as the services count and show them. A `DateTime` counts here as its wall clock reads, whatever its
/// offset. Usable from any thread.
namespace TimeUtil {

/// Whole seconds since the Unix epoch as the device's zone showed it in 1970. Stored values rely on that offset.
int64_t Unix(const DateTime& dateTime);
DateTime ToDateTime(int64_t unixSeconds);

DateTime Add2000_01_01Day(int dayIndex);
int Subtract2000_01_01Day(const DateTime& dateTime);
int Subtract2000_01_01Day(int64_t unixSeconds);

/// From 22:00 until 08:00.
bool AtNight(const DateTime& dateTime);

DateTime StartOfDay(const DateTime& date);
/// The day's last tick.
DateTime EndOfDay(const DateTime& date);

/// The span in its largest unit from days down to minutes, and at least one minute; `Invalid` unless it is positive.
std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(TimeSpan span);
std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(int64_t seconds);
std::string GetTimeMaxUnitFromDay2MinuteStr(int64_t seconds);
std::string GetUnitStr(std::pair<TimeUnit, int> amount);

/// The span in years, rounded.
std::string ToReadableAgeString(TimeSpan span);
/// Such as "1天2小时5分钟"; in seconds below a minute.
std::string ToReadableString(TimeSpan span);

}  // namespace TimeUtil
}  // namespace Tavimor::Services::Core::Libs
