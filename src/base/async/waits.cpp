/*
 * Turns callbacks from timers, tokens and tasks into something a flow can await. Nearly every wait
 * here hands copies of one `CompletionSource` to the callbacks and awaits its task. Where two
 * callbacks race, the first to complete the source decides the outcome.
 */
#include "base/async/waits.h"

#include <future>

#include "base/async/scheduler.h"

namespace Tavimor {
namespace {

/// `Destination` is reached by way of a queue: a manual clock fires its timers on the main thread, and a token may fire
/// there, and in neither case may the waiting flow run inside that call.
template <typename Destination>
Task<> DelayThenMoveTo(Duration delay, CancellationToken token) {
  token.ThrowIfCancelled();
  {
    const CompletionSource<> woken;
    // Both callbacks share this job, so waking does not tell which came first; the second
    // `ThrowIfCancelled` finds out.
    const Job wake = [woken] { woken.TrySetResult(); };
    const Subscription timer = Scheduler::Current().StartTimer(delay, wake);
    const Subscription cancellation = token.OnCancelled(wake);
    co_await woken.GetTask();
  }
  co_await Destination();
  token.ThrowIfCancelled();
}

// The unnamed parameter lives in the coroutine's frame, which keeps the subscription until `task`
// ends.
Task<> KeepUntilDone(Subscription, Task<> task) { co_await std::move(task); }

}  // namespace

bool OnMainThread::await_ready() const { return Scheduler::Current().IsMainThread(); }

void OnMainThread::await_suspend(Resumer resume) const { Scheduler::Current().PostToMainThread(std::move(resume)); }

void OnPool::await_suspend(Resumer resume) const { Scheduler::Current().PostToPool(std::move(resume)); }

Task<> Delay(Duration delay, CancellationToken token) { return DelayThenMoveTo<InNextFrame>(delay, std::move(token)); }

Task<> DelayOnPool(Duration delay, CancellationToken token) { return DelayThenMoveTo<OnPool>(delay, std::move(token)); }

Task<> WhenDone(const AnyTask& task) {
  const CompletionSource<> done;
  task.OnDone([done] { done.TrySetResult(); });
  return done.GetTask();
}

void BlockUntilDone(const AnyTask& task) {
  // Shared with the callback, because `set_value` may still be running when the wait returns and
  // this frame goes.
  const auto done = std::make_shared<std::promise<void>>();
  const std::future<void> waiting = done->get_future();
  task.OnDone([done] { done->set_value(); });
  waiting.wait();
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  for (const Task<>& task : tasks) {
    task.IgnoreError();
    co_await WhenDone(task);
  }
  // Errors surface in list order, not in order of time: if the third task fails before the first
  // does, the first one's error is thrown.
  for (const Task<>& task : tasks) task.Get();
}

namespace Detail {

Task<> WhenDoneOrCancelled(const AnyTask& task, const CancellationToken& token) {
  task.IgnoreError();
  const CompletionSource<> first;
  Subscription cancellation = token.OnCancelled([first] { first.TrySetCancelled(); });
  task.OnDone([first] { first.TrySetResult(); });
  return KeepUntilDone(std::move(cancellation), first.GetTask());
}

Deadline::Deadline(Duration limit, const CancellationToken& token)
    : work_(token),
      timer_(Scheduler::Current().StartTimer(limit, [in_time = in_time_] { in_time.TrySetResult(false); })) {}

Task<> Deadline::Watch(const AnyTask& task) {
  task.IgnoreError();
  task.OnDone([in_time = in_time_] { in_time.TrySetResult(true); });
  return Decide();
}

Task<> Deadline::Decide() {
  if (co_await in_time_.GetTask()) co_return;
  // Leaves the timer's call first, so that `Cancel` and the error both happen on the main thread.
  co_await InNextFrame();
  work_.Cancel();
  throw TimeoutError();
}

}  // namespace Detail
}  // namespace Tavimor
