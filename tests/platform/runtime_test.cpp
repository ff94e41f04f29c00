/*
 * Checks the main loop on a runtime whose time moves when a test moves it, from the phases of a
 * frame to waits, objects built on demand and random draws. Most tests queue work, advance the
 * clock and compare the recorded events; one builds a bare Runtime and waits on the system clock.
 */
#include "platform/runtime/runtime.h"

#include <future>
#include <set>

#include <gmock/gmock.h>

#include "base/async/waits.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/random_source.h"
#include "support/test_runtime.h"

namespace Tavimor {
namespace {

using testing::ElementsAre;
using Testing::TestRuntime;

TEST(Runtime, AFrameRunsItsPhasesInOrderWhateverTheyThrow) {
  TestRuntime runtime;
  std::string order;
  runtime->LateUpdate.Add([&] { order += "late "; });
  runtime->Update.Add([] { throw FormatError("from a handler"); });
  runtime->Update.Add([&] { order += "update "; });
  runtime->FixedStep.Add([&] { order += "step "; });
  runtime->PostToMainThread([&] {
    order += "job ";
    runtime->PostToMainThread([&] { order += "next-job "; });
    throw FormatError("from a job");
  });

  // The counts fit a 20 ms step with the remainder carried over: 50 ms gives two steps and leaves
  // 10 ms, which the next frame's 10 ms complete to a third. A job posted from within a job waits
  // for the next frame.
  runtime->Frame(50ms);
  runtime->Frame(10ms);
  EXPECT_EQ(order, "job step step update late next-job step update late ");
  EXPECT_EQ(runtime.Log().Count("from a job"), 1);
  EXPECT_EQ(runtime.Log().Count("from a handler"), 2);
}

TEST(Runtime, TheTimeScaleSlowsGameTimeOnly) {
  TestRuntime runtime;
  runtime->SetTimeScale(0.5F);
  const auto routine = [](FrameWait wait) -> Task<> { co_await wait; };
  const Task<> scaled = routine(WaitSeconds(1));
  const Task<> unscaled = routine(WaitUnscaledSeconds(1));
  const Task<> real = Delay(1s);

  EXPECT_EQ(runtime.AdvanceUntil([&] { return unscaled.IsDone(); }), 1s);
  EXPECT_TRUE(real.IsDone());
  // Two seconds at half speed make the one second of game time, so a further second is due.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return scaled.IsDone(); }), 1s);
}

TEST(Runtime, ARoutineRunsOnceAFrameUntilItsTokenFires) {
  TestRuntime runtime;
  const CancellationSource stop;
  int turns = 0;
  // Counter and token are parameters because the lambda is a temporary: its captures would die
  // with this statement, while parameters live on in the coroutine's frame.
  const Task<> routine = [](int* counter, CancellationToken token) -> Task<> {
    for (;; ++*counter) co_await NextFrame(token);
  }(&turns, stop.Token());

  runtime.Frame();
  runtime.Frame();
  stop.Cancel();
  runtime.Frame();
  EXPECT_EQ(turns, 2);
  EXPECT_THROW(routine.Get(), CancelledError);
}

struct Inner {
  ~Inner() { Log::Info("inner gone"); }
};

struct Outer {
  ~Outer() { Log::Info("outer gone, inner alive: {}", Runtime::Current().Find<Inner>() == &inner); }
  // Asking for Inner during Outer's construction completes Inner first, so teardown in reverse
  // lets Outer's destructor still find it.
  Inner& inner = Runtime::Current().Get<Inner>();
};

struct Circular {
  Circular() { Runtime::Current().Get<Circular>(); }
};

TEST(Runtime, ObjectsAreBuiltOnceAndOutliveThoseThatUseThem) {
  TestRuntime runtime;
  auto elsewhere = std::async(std::launch::async, [&] { return &runtime->Get<Outer>(); });
  EXPECT_EQ(&runtime->Get<Outer>(), elsewhere.get());
  EXPECT_THROW(runtime->Get<Circular>(), InvalidOperationError);
  runtime->Quitting.Add([] { Log::Info("quitting"); });

  runtime.Restart();
  EXPECT_THAT(runtime.Log().Lines(), ElementsAre("quitting", "outer gone, inner alive: True", "inner gone"));
  EXPECT_EQ(runtime->Find<Outer>(), nullptr);
}

TEST(Runtime, TheSystemClockFiresTimersInOrderWithoutFrames) {
  Runtime runtime({}, {});
  std::string order;
  std::promise<void> done;
  // The longest duration must not overflow into a time already past.
  const Subscription distant = runtime.StartTimer(Duration::max(), [&] { order += "distant "; });
  const Subscription first = runtime.StartTimer(2ms, [&] { order += "first "; });
  const Subscription second = runtime.StartTimer(5ms, [&] { done.set_value(); });

  ASSERT_EQ(done.get_future().wait_for(30s), std::future_status::ready);
  EXPECT_EQ(order, "first ");
  EXPECT_GE(runtime.Clock().RealTime(), 5ms);
  // The callbacks refer to locals that are destroyed before the runtime, so the timers are stopped
  // while those still exist.
  runtime.Clock().StopTimers();
}

TEST(RandomSource, AnIntegerDrawExcludesItsSecondBound) {
  const TestRuntime runtime;
  std::set<int> upwards, downwards;
  for (int draw = 0; draw < 500; ++draw) {
    upwards.insert(RandomSource::Instance().Int(1, 4));
    downwards.insert(RandomSource::Instance().Int(4, 1));
  }
  // The second bound is left out whether it is the larger or the smaller.
  EXPECT_THAT(upwards, ElementsAre(1, 2, 3));
  EXPECT_THAT(downwards, ElementsAre(2, 3, 4));
  EXPECT_EQ(RandomSource::Instance().Int(7, 7), 7);
}

}  // namespace
}  // namespace Tavimor
