#pragma once

#include <functional>

#include "base/async/cancellation.h"
#include "base/async/task.h"

namespace Tavimor {

/// What a frame routine awaits, on the main thread. It continues in a later frame, after that frame's `Update`, and
/// never inside another call. Once the token has fired the wait ends with `CancelledError`, even if it was due as well.
/// Waiting allocates nothing, so a routine may loop over one for ever.
class [[nodiscard]] FrameWait {
 public:
  bool await_ready() const;
  void await_suspend(Resumer resume);
  void await_resume() const;

 private:
  friend class FrameWaiters;
  friend FrameWait NextFrame(CancellationToken token);
  friend FrameWait WaitSeconds(double seconds, CancellationToken token);
  friend FrameWait WaitUnscaledSeconds(double seconds, CancellationToken token);
  friend FrameWait WaitUntil(std::function<bool()> condition, CancellationToken token);

  explicit FrameWait(CancellationToken token);
  bool IsOver();

  CancellationToken token_;
  int64_t began_in_frame_;
  double until_time_ = 0;
  double until_unscaled_time_ = 0;
  std::function<bool()> condition_;
  std::exception_ptr error_;
};

FrameWait NextFrame(CancellationToken token = {});

/// Waits for game time, which follows the time scale.
FrameWait WaitSeconds(double seconds, CancellationToken token = {});

/// Waits for frame time, whatever the time scale.
FrameWait WaitUnscaledSeconds(double seconds, CancellationToken token = {});

/// Goes straight on if `condition` holds; otherwise asks it once a frame.
FrameWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

}  // namespace Tavimor
