/*
 * Covers parsing, formatting, arithmetic and limits of a time that is held in ticks of 100 ns
 * together with an offset from UTC. Comparisons go by the instant, while text, weekday and date go
 * by the wall clock at the offset. Results outside the years 1 to 9999 must throw an
 * ArgumentError, or make TryParse fail.
 */
#include "base/date_time.h"

#include <limits>

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/rows.h"

namespace Tavimor {
namespace {

using namespace std::chrono_literals;
using Testing::Rows;

TEST(DateTime, ReadsAndWritesIso8601) {
  // The 2h given to Parse counts only for text without an offset, as in the fourth row. Fractions
  // lose their trailing zeros and are cut, not rounded, after seven digits: .123456789 becomes
  // .1234567.
  for (auto [text, written] :
       Rows<std::string, std::string>{{"2024-05-01T12:30:00+08:00", "2024-05-01T12:30:00+08:00"},
                                      {"2024-05-01T04:30:00.2500Z", "2024-05-01T04:30:00.25+00:00"},
                                      {"2024-05-01 04:30:00.123456789-0330", "2024-05-01T04:30:00.1234567-03:30"},
                                      {"2024-02-29", "2024-02-29T00:00:00+02:00"},
                                      {"0001-01-01T00:00Z", "0001-01-01T00:00:00+00:00"},
                                      {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999+00:00"}})
    EXPECT_EQ(DateTime::Parse(text, 2h).ToIso8601(), written);

  // The last text is well formed, but its instant lies eight hours before the first one that can
  // be held.
  for (const char* text : {"", "2023-02-29", "2024-5-1", "2024-05-01T24:00:00", "2024-05-01T01:00:00.", "0000-01-01",
                           "2024-05-01T01:00:00+15:00", "2024-05-01T01:00:00Zx", "0001-01-01T00:00:00+08:00"})
    EXPECT_FALSE(DateTime::TryParse(text)) << text;
}

TEST(DateTime, ComparesInstantsAndShowsTheWallClock) {
  const DateTime utc(2024, 5, 3, 17, 5, 9);
  // 17:05:09 plus 8h is 01:05:09 on the next day, so the date and the weekday change while the
  // instant stays.
  const DateTime east = utc.ToOffset(8h);
  EXPECT_EQ(east, utc);
  EXPECT_LT(east, utc + TimeSpan(1));
  EXPECT_EQ((east + 0.25s).ToString("yyyy-MM-dd HH:mm:ss.fff zzz, d/M/yy"), "2024-05-04 01:05:09.250 +08:00, 4/5/24");
  EXPECT_EQ(east.DayOfWeek(), std::chrono::Saturday);
  // From 01:05:09 to the next midnight.
  EXPECT_EQ(east.Date().AddDays(1) - east, 22h + 54min + 51s);
}

TEST(DateTime, UnixTimeRoundsTowardThePast) {
  EXPECT_EQ(DateTime::UnixEpoch().Ticks(), 621'355'968'000'000'000);
  // Plain integer division would give 0 here.
  EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1);
  // One nanosecond before the epoch becomes a whole tick before it.
  EXPECT_EQ(DateTime(std::chrono::system_clock::time_point(-1ns), 1h).ToIso8601(), "1970-01-01T00:59:59.9999999+01:00");
  EXPECT_EQ(DateTime().ToUnixSeconds(), -62'135'596'800);
}

TEST(DateTime, MonthsAndYearsStopAtTheLastDay) {
  EXPECT_EQ(DateTime(2024, 2, 29, 6).AddYears(1), DateTime(2025, 2, 28, 6));
  // November has no 31st, so the day drops to 30, and the year changes on the way.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(-2), DateTime(2023, 11, 30));
}

TEST(DateTime, RefusesToLeaveItsRange) {
  EXPECT_THROW(DateTime(2023, 2, 29), ArgumentError);
  EXPECT_THROW(DateTime() - 1s, ArgumentError);
  EXPECT_THROW(DateTime::Max().AddMonths(1), ArgumentError);
  // Turned into ticks, this number would overflow 64 bits, so the range has to be checked first.
  EXPECT_THROW(DateTime::FromUnixSeconds(std::numeric_limits<int64_t>::max()), ArgumentError);
  // NaN compares false with both limits, so a check for too small or too large would let it pass.
  EXPECT_THROW(DateTime() + std::chrono::duration<double>(std::numeric_limits<double>::quiet_NaN()), ArgumentError);
}

}  // namespace
}  // namespace Tavimor
