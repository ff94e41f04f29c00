/*
 * Suspends coroutines and continues them from the runtime's `AfterUpdate`. The free functions fill
 * in a wait's deadline or condition; awaiting it hands its address and the resumer to the one
 * `FrameWaiters`, which asks `IsOver` once a frame. A fired token or an exception from the
 * condition reaches the coroutine through `await_resume`.
 */
#include "platform/runtime/frame_waits.h"

#include <vector>

#include "platform/runtime/runtime.h"

namespace Tavimor {

/// The routines that wait for a frame, in the order in which they began to.
class FrameWaiters {
 public:
  void Add(FrameWait& wait, Resumer resume) { waiting_.push_back({&wait, std::move(resume)}); }

 private:
  struct Waiter {
    FrameWait* wait;  // lives in the suspended coroutine
    Resumer resume;
  };

  void Poll() {
    // A resumed routine may wait again and so call `Add`; that goes into `waiting_` and leaves the
    // list being walked alone.
    polled_.swap(waiting_);
    for (Waiter& waiter : polled_) {
      if (waiter.wait->IsOver()) {
        waiter.resume();
      } else {
        waiting_.push_back(std::move(waiter));
      }
    }
    polled_.clear();
  }

  std::vector<Waiter> waiting_;
  std::vector<Waiter> polled_;
  Subscription frames_ = Runtime::Current().AfterUpdate.Subscribe([this] { Poll(); });
};

FrameWait::FrameWait(CancellationToken token) : token_(std::move(token)) {
  const Runtime& runtime = Runtime::Current();
  if (!runtime.IsMainThread()) throw InvalidOperationError("Frame routines run on the main thread.");
  began_in_frame_ = runtime.Time().Count;
}

bool FrameWait::await_ready() const { return token_.IsCancelled() || (condition_ && condition_()); }

void FrameWait::await_suspend(Resumer resume) { Runtime::Current().Get<FrameWaiters>().Add(*this, std::move(resume)); }

void FrameWait::await_resume() const {
  token_.ThrowIfCancelled();
  if (error_) std::rethrow_exception(error_);
}

bool FrameWait::IsOver() {
  if (token_.IsCancelled()) return true;

  // Frame times are sums of rounded numbers, and 0.1f is a little more than five frames of 20 ms.
  constexpr double kRounding = 1e-6;
  const FrameTime& now = Runtime::Current().Time();
  // A wait begun in frame 7 is kept at that frame's own poll and can end in frame 8. A deadline
  // that is not used stays 0 and holds nothing back.
  if (now.Count == began_in_frame_ || now.Time + kRounding < until_time_ ||
      now.UnscaledTime + kRounding < until_unscaled_time_) {
    return false;
  }
  try {
    return !condition_ || condition_();
  } catch (...) {
    // Kept for `await_resume`; thrown from here it would leave `Poll` before the other waiters had
    // their turn.
    error_ = std::current_exception();
    return true;
  }
}

FrameWait NextFrame(CancellationToken token) { return FrameWait(std::move(token)); }

FrameWait WaitSeconds(double seconds, CancellationToken token) {
  FrameWait wait(std::move(token));
  // Counts from the current frame's time, not from the moment of the call: 0.5 asked for in a
  // frame at 2.0 is due at 2.5.
  wait.until_time_ = Runtime::Current().Time().Time + seconds;
  return wait;
}

FrameWait WaitUnscaledSeconds(double seconds, CancellationToken token) {
  FrameWait wait(std::move(token));
  wait.until_unscaled_time_ = Runtime::Current().Time().UnscaledTime + seconds;
  return wait;
}

FrameWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
  FrameWait wait(std::move(token));
  wait.condition_ = std::move(condition);
  return wait;
}

}  // namespace Tavimor
