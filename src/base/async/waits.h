#pragma once

#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/duration.h"

namespace Tavimor {

/// `co_await OnMainThread()` goes straight on there, and from any other thread continues in the next frame.
struct [[nodiscard]] OnMainThread {
  bool await_ready() const;
  void await_suspend(Resumer resume) const;
  void await_resume() const {}
};

/// `co_await InNextFrame()` always goes by way of the main thread's queue: it continues in a later frame, and never
/// inside the call that awaits, even on the main thread.
struct [[nodiscard]] InNextFrame : OnMainThread {
  bool await_ready() const { return false; }
};

/// `co_await OnPool()` continues on a pool thread.
struct [[nodiscard]] OnPool {
  bool await_ready() const { return false; }
  void await_suspend(Resumer resume) const;
  void await_resume() const {}
};

/// Waits for `delay` of real time, or until the token fires (`CancelledError`). Either way it ends on the main thread.
[[nodiscard]] Task<> Delay(Duration delay, CancellationToken token = {});

/// The same for work that goes on while no frames are drawn: it ends on a pool thread.
[[nodiscard]] Task<> DelayOnPool(Duration delay, CancellationToken token = {});

/// Ends when `task` does, however it does, on that thread. It never fails, and leaves `task`'s error unread.
[[nodiscard]] Task<> WhenDone(const AnyTask& task);

/// Holds the calling thread until `task` has ended, so that task must not need this thread to get there.
void BlockUntilDone(const AnyTask& task);

/// Ends as `task` does, but always on the main thread, also with an exception.
template <typename T>
[[nodiscard]] Task<T> ObserveOnMainThread(Task<T> task) {
  co_await WhenDone(task);
  co_await OnMainThread();
  co_return co_await std::move(task);
}

namespace Detail {

Task<> WhenDoneOrCancelled(const AnyTask& task, const CancellationToken& token);

/// The race between a piece of work and its time limit. The limit runs from construction.
class Deadline {
 public:
  Deadline(Duration limit, const CancellationToken& token);

  CancellationToken Token() const { return work_.Token(); }

  /// Ends when `task` does; if the limit passes first, cancels the token and fails on the main thread.
  Task<> Watch(const AnyTask& task);

 private:
  Task<> Decide();

  CancellationSource work_;
  CompletionSource<bool> in_time_;
  Subscription timer_;
};

}  // namespace Detail

/// Ends as `task` does, or with `CancelledError` as soon as the token fires. A later outcome of `task` is dropped.
template <typename T>
[[nodiscard]] Task<T> WithCancellation(Task<T> task, CancellationToken token) {
  co_await Detail::WhenDoneOrCancelled(task, token);
  co_return co_await std::move(task);
}

/// Starts the work at once with `start(token)` and ends as it does. If `limit` of real time passes first, the work's
/// token fires, its outcome is dropped, and this ends on the main thread with `TimeoutError`. The limit is set before
/// the work starts, so it wins over an equal one inside the work.
template <typename Start>
[[nodiscard]] std::invoke_result_t<Start&, CancellationToken> Timeout(Duration limit, Start start,
                                                                      CancellationToken token = {}) {
  Detail::Deadline deadline(limit, token);
  auto task = start(deadline.Token());
  co_await deadline.Watch(task);
  co_return co_await std::move(task);
}

/// The same for work that is already under way.
template <typename T>
[[nodiscard]] Task<T> Timeout(Duration limit, Task<T> task) {
  return Timeout(limit, [&task](const CancellationToken&) { return std::move(task); });
}

/// Waits for all, then gives their values in order, or the error of the first that failed. Of none, it ends at once.
[[nodiscard]] Task<> WhenAll(std::vector<Task<>> tasks);

template <typename T>
[[nodiscard]] Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  for (const Task<T>& task : tasks) {
    task.IgnoreError();
    co_await WhenDone(task);
  }
  std::vector<T> values;
  values.reserve(tasks.size());
  for (Task<T>& task : tasks) values.push_back(std::move(task).Get());
  co_return values;
}

}  // namespace Tavimor
