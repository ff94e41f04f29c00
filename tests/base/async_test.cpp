/*
 * Runs coroutine tasks, cancellation, time limits and observables against a test runtime whose
 * time the tests move with Advance or AdvanceUntil. A typical test starts work, moves the time or
 * completes a source by hand, then calls Get, which hands out the value or rethrows the error.
 * Relay and FailAfter put extra coroutine layers and late errors into that path. The runtime's log
 * is the second witness: it shows which errors nobody picked up.
 */
#include <gmock/gmock.h>

#include "base/async/observable.h"
#include "base/async/waits.h"
#include "support/test_runtime.h"

namespace Tavimor {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Puts one more coroutine between a task and its reader. The task is taken by value and so lives
// in the coroutine's frame; passing a named task copies the handle, which leaves the caller's own
// usable.
template <typename T>
Task<T> Relay(Task<T> task) {
  co_return co_await std::move(task);
}

// Throws after the delay has ended, so the error arises in a resumed coroutine and not in the
// caller's call.
Task<int> FailAfter(Duration delay) {
  co_await Delay(delay);
  throw FormatError("late");
}

class Async : public testing::Test {
 protected:
  Testing::TestRuntime runtime;
};

TEST_F(Async, EveryoneWhoAwaitsATaskGetsItsValue) {
  const CompletionSource<std::string> source;
  const Task<std::string> shared = Relay(source.GetTask());
  Task<std::string> early = Relay(shared);
  // Get does not wait: on a task without an outcome it throws.
  EXPECT_THROW(early.Get(), InvalidOperationError);

  // A hundred characters are too many for the usual small string buffer, so text moved away from
  // one reader would be missing for the next.
  const std::string text(100, 'x');
  EXPECT_TRUE(source.TrySetResult(text));
  EXPECT_FALSE(source.TrySetCancelled());
  EXPECT_EQ(std::move(early).Get(), text);
  EXPECT_EQ(Relay(shared).Get(), text);
  EXPECT_EQ(shared.Get(), text);
  // A unique_ptr cannot be copied, so this needs the value to be moved through both tasks.
  EXPECT_EQ(*Relay(CompletedTask(std::make_unique<int>(7))).Get(), 7);
}

TEST_F(Async, OnlyAnErrorThatNobodyLookedAtIsLogged) {
  const CancellationSource source;
  // Nobody keeps this task. It ends by cancellation, which must not reach the log as an error.
  Relay(Delay(1s, source.Token()));
  source.Cancel();
  const Task<int> handled = FailAfter(1s);
  runtime.Advance(1s);
  // Get counts as looking at the error, so it has to come before the log is checked.
  EXPECT_THROW(handled.Get(), FormatError);
  EXPECT_THAT(runtime.Log().Lines(), IsEmpty());

  Relay(FailAfter(1s));
  runtime.Advance(1s);
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Exception), ElementsAre("Tavimor::FormatError: late"));
}

struct Worker : std::enable_shared_from_this<Worker> {
  // Reads the members again after the wait, when the caller may have let go of the object.
  Task<int> Run(int addend) {
    co_await gate.GetTask();
    co_return value + addend;
  }

  CompletionSource<> gate;
  int value = 40;
};

TEST_F(Async, AMemberCoroutineKeepsItsObjectUntilItEndsOrTheRuntimeDoes) {
  auto worker = std::make_shared<Worker>();
  std::weak_ptr<Worker> watched = worker;
  // The exchange empties worker, so the temporary pointer dies with this statement and the waiting
  // coroutine is what keeps the object for the lock below.
  const Task<int> task = std::exchange(worker, nullptr)->Run(2);
  // A copy of the gate, since completing it lets Run finish and the object with its own gate go
  // away.
  const CompletionSource<> gate = watched.lock()->gate;
  gate.TrySetResult();
  EXPECT_EQ(task.Get(), 42);
  EXPECT_TRUE(watched.expired());

  watched = worker = std::make_shared<Worker>();
  const CompletionSource<> late_gate = worker->gate;
  const Task<int> abandoned = Relay(std::exchange(worker, nullptr)->Run(2));
  // Shutdown has to release the waiting coroutine with its object; the gate completed afterwards
  // finds nothing to resume, and the task stays undone.
  runtime.Shutdown();
  EXPECT_TRUE(watched.expired());
  late_gate.TrySetResult();
  EXPECT_FALSE(abandoned.IsDone());
}

TEST_F(Async, ManyTasksHopBetweenThreadsAndEndOnTheMainOne) {
  const auto hop = [](int number) -> Task<int> {
    co_await OnPool();
    EXPECT_FALSE(Scheduler::Current().IsMainThread());
    co_await Relay([]() -> Task<> { co_await OnPool(); }());
    co_await OnMainThread();
    // Expected numbers start at 0, so -1 marks a hop that ended on the wrong thread.
    co_return Scheduler::Current().IsMainThread() ? number : -1;
  };
  std::vector<Task<int>> tasks;
  std::vector<int> numbers;
  for (int number = 0; number < 2000; ++number) {
    tasks.push_back(hop(number));
    numbers.push_back(number);
  }
  // Results come in the order of the tasks, whichever finished first.
  EXPECT_EQ(runtime.Await(WhenAll(std::move(tasks))), numbers);
}

TEST_F(Async, WhenAllWaitsForEveryTaskBeforeItFails) {
  EXPECT_THAT(WhenAll(std::vector<Task<int>>()).Get(), IsEmpty());

  const Task<std::vector<int>> all = WhenAll(std::vector{FailAfter(1s), FailAfter(2s)});
  // The first task fails after 1s, yet the whole is done at 2s, when the second has ended too.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return all.IsDone(); }), 2s);
  EXPECT_THROW(all.Get(), FormatError);
}

TEST_F(Async, ATimeLimitCancelsTheWorkAndWinsOverAnEqualOneInsideIt) {
  CancellationToken given;
  const Task<> limited = Timeout(10s, [&](const CancellationToken& token) {
    given = token;
    const CancellationSource inner;
    // Falls due at the same moment as the outer limit; the outcome must still be the TimeoutError.
    inner.CancelAfter(10s);
    return WithCancellation(CompletionSource<>().GetTask(), inner.Token());
  });
  EXPECT_EQ(runtime.AdvanceUntil([&] { return limited.IsDone(); }), 10s);
  EXPECT_THROW(limited.Get(), TimeoutError);
  EXPECT_TRUE(given.IsCancelled());
}

TEST_F(Async, AnOutcomeWithinTheLimitCountsAndALateOneIsDropped) {
  const Task<int> in_time = Timeout(2s, FailAfter(1s));
  // Its own error comes at 3s, one second after the limit, and must not turn up in the log either.
  const Task<int> late = Timeout(2s, FailAfter(3s));
  runtime.Advance(4s);
  EXPECT_THROW(in_time.Get(), FormatError);
  EXPECT_THROW(late.Get(), TimeoutError);
  EXPECT_THAT(runtime.Log().Lines(), IsEmpty());
}

TEST_F(Async, ALinkedSourceFollowsAParentThatNobodyElseHolds) {
  const CancellationSource child = [] {
    const CancellationSource parent;
    // The parent goes out of scope when the lambda returns, but its timer must still reach the
    // child: the wait of 1h ends at 1s.
    parent.CancelAfter(1s);
    return CancellationSource(CancellationToken(), parent.Token());
  }();
  const Task<> waiting = DelayOnPool(1h, child.Token());
  EXPECT_EQ(runtime.AdvanceUntil([&] { return waiting.IsDone(); }), 1s);
  EXPECT_THROW(waiting.Get(), CancelledError);
}

TEST_F(Async, EachSubscriptionStartsTheWorkAndADroppedOneHearsNothing) {
  std::vector<CancellationToken> runs;
  // Each start of the work adds its token, so the size of runs counts the starts.
  const Observable<> work([&](const CancellationToken& token) { return Delay(1s, runs.emplace_back(token)); });
  EXPECT_THAT(runs, IsEmpty());

  std::string heard;
  const Subscription kept = work.Subscribe([&] { heard += "kept"; });
  // Dropped at once: its cancellation must call neither of the two handlers.
  work.Subscribe([&] { heard += "dropped"; }, [&](auto) { heard += "error"; }).Reset();
  runtime.Advance(1s);
  EXPECT_EQ(heard, "kept");
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_TRUE(runs[1].IsCancelled());
}

TEST_F(Async, AnObservableReportsAnErrorToItsHandlerOrElseToTheLog) {
  // This lambda is no coroutine, so it throws from the call itself before any task exists.
  const Observable<int> broken([](auto) -> Task<int> { throw FormatError("broken"); });
  std::string message;
  broken.Subscribe(nullptr, [&](const std::exception_ptr& error) { message = MessageOf(error); }).Detach();
  EXPECT_EQ(message, "broken");
  EXPECT_THAT(runtime.Log().Lines(), IsEmpty());

  broken.Subscribe(nullptr).Detach();
  // One line and not two, as the first subscription's handler took its error.
  EXPECT_EQ(runtime.Log().Count("broken"), 1);
}

}  // namespace
}  // namespace Tavimor
