#pragma once

#include <functional>
#include <optional>

#include "base/async/cancellation.h"
#include "base/async/task.h"

namespace Tavimor {

/// The handle of work that goes on across frames: a routine, a delayed call or a tween. Main thread only.
///
/// Dropping the handle leaves the work running. Assigning to it stops the work it held, so `timer_ = CallAfter(...)`
/// is a restart.
class Routine {
 public:
  Routine() = default;
  /// Runs `start` at once, with a token that fires when `lifetime` does or on `Stop`. If `lifetime` is already over,
  /// nothing runs.
  Routine(const CancellationToken& lifetime, const std::function<Task<>(CancellationToken)>& start);
  Routine(Routine&& other) noexcept { *this = std::move(other); }
  Routine& operator=(Routine&& other) noexcept;

  /// Leaves everything as it is now.
  void Stop();
  bool IsRunning() const;
  /// Ends as the work does: cancelled, if it was stopped.
  Task<> Done() const;

 private:
  std::optional<CancellationSource> stop_;
  Task<> task_;
};

}  // namespace Tavimor
