#pragma once

#include <chrono>

namespace Tavimor {

using namespace std::chrono_literals;

/// A span of a clock's time, as delays and time limits take it.
using Duration = std::chrono::nanoseconds;

/// Rounds to the nanosecond. Values that no duration can hold give the longest of their sign; NaN gives zero.
constexpr Duration FromSeconds(double seconds) {
  constexpr double kLimit = 4e9;  // 126 years: the sum of two still fits
  if (seconds != seconds) return Duration::zero();
  const double bounded = seconds > kLimit ? kLimit : seconds < -kLimit ? -kLimit : seconds;
  return std::chrono::round<Duration>(std::chrono::duration<double>(bounded));
}

constexpr double ToSeconds(Duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace Tavimor
