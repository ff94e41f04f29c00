#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/sdk/common.h"
#include "base/date_time.h"

namespace Tavimor::Services::Accounts::Utils {

struct FrequentCheckConfig {
  /// The seconds of the first freeze, and those that each refusal adds to the next.
  float FreezeTime = 0;
  float Factorial = 0;
  /// The length of a window, and the most attempts that one may hold.
  int ThrottleMillSeconds = 0;
  int CheckLockCount = 0;
  /// A history of more than twice as many attempts is cut to this number.
  int CacheCount = 0;
};

/// Refuses an action, named by a tag, that is repeated too quickly. The attempts are stored and so survive a restart;
/// the freeze times do not. Main thread only.
namespace FrequentCheckUtil {

struct Verdict {
  bool Refused = false;
  /// Zero for an attempt that is allowed.
  float FreezeSeconds = 0;

  bool operator==(const Verdict&) const = default;
};

/// Registers the tag, or starts its freeze time afresh.
void FreshFreezeTime(const std::string& tag, float freezeTime, float factorial, int millSeconds, int checkLockCount,
                     int cache);

/// Records an attempt. This and `GetFreezeTime` throw `ArgumentError` for a tag that is not registered.
Verdict CheckFrequent(const std::string& tag);
float GetFreezeTime(const std::string& tag, bool addFactorial);
/// Whether the tag has been checked in this process, and until when its last attempt freezes it.
std::pair<bool, DateTime> GetUnFreezeTime(const std::string& tag);

/// The tag's attempts, oldest first. Adding one does not store it.
std::vector<DateTime>& GetDateCache(const std::string& tag);
std::vector<DateTime>& AddDateCache(const std::string& tag, const DateTime& time);

/// Splits the times into windows, each anchored at its first entry. No times give one empty window.
std::vector<std::vector<DateTime>> Throttle(const std::vector<DateTime>& times, int millSeconds);
std::vector<std::vector<int64_t>> Throttle(const std::vector<int64_t>& unixSeconds, int millSeconds);

template <typename T>
std::vector<T> TakeLast(const std::vector<T>& items, int count) {
  return {items.end() - std::clamp<std::ptrdiff_t>(count, 0, std::ssize(items)), items.end()};
}

}  // namespace FrequentCheckUtil
}  // namespace Tavimor::Services::Accounts::Utils
