#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdkkit/common.h"

namespace ViviRor::Util {

/// The limit on one operation, and where it stands. Times are milliseconds of `ThrottleUtils::GetTime`.
struct ThrottleConfig {
  static constexpr int64_t kNoWindow = -1;

  std::string Tag;
  /// `LimitCounts` calls pass in a window of `DetectTimes`.
  int64_t DetectTimes = 0;
  int LimitCounts = 0;
  /// The n-th lock lasts `BaseLockTime` + n × `DeltaTimes`.
  int64_t BaseLockTime = 0;
  int64_t DeltaTimes = 0;

  int CurrentCounts = 0;
  int64_t CurrentLifeStartTime = kNoWindow;
  bool IsLocked = false;
  int HasLockedCounts = 0;
  int64_t LastLockedTime = 0;
  int64_t LockTimes = 0;
};

enum class ReFreshThrottleType {
  /// Ends the current lock and window.
  Current,
  /// Also forgets the earlier locks.
  Complete,
};

/// Limits how often named operations run. Main thread only.
namespace ThrottleUtils {

/// Replaces an earlier limit of the same tag, with its counts.
void AddThrottleMethod(ThrottleConfig config);
void RemoveThrottleMethod(std::string_view tag);

/// Whether the call may run now; it is counted. A tag without a limit always may.
bool CanExecute(std::string_view tag);

void ReFreshThrottleMethod(std::string_view tag, ReFreshThrottleType type);
void StartNewLife(ThrottleConfig& config);

/// Renews the windows that have run out, as nothing else does. The agent hub calls it at every fixed step.
void Update();

/// Real time since the app started.
int64_t GetTime();

}  // namespace ThrottleUtils
}  // namespace ViviRor::Util
