/*
 * Trial code for timed coroutines: logging waits, running queued actions with retries, and playing
 * random clips without end. Excute queues an action and FetchQueueAsync works through the queue
 * one at a time, passing each to RunWithRetries. The waits are tied to the life of their
 * component.
 */
#include "gameside/debug/debug_scripts.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/scope_exit.h"
#include "platform/runtime/frame_waits.h"
#include "platform/runtime/random_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/fields.h"

namespace Tavimor::GameSide {
namespace {

FrameWait WaitMilliseconds(double milliseconds, Component& owner) {
  return WaitSeconds(milliseconds / 1000, owner.WhileAlive());
}

bool DrawsZero() { return RandomSource::Instance().Int(0, 2) == 0; }

}  // namespace

bool test::isCurrency(int id) {
  using enum CurrencyType;
  const auto type = static_cast<CurrencyType>(id);
  return type == FishCoin || type == PassivePiece || type == TalentPoint || isPiece(id);
}

bool test::IsIdValid(std::string_view id) {
  const auto number = ParseInteger<int32_t>(id);
  // Text that does not parse as a 32-bit integer counts as invalid; the rest goes to the overload
  // for numbers.
  return number && IsIdValid(*number);
}

Task<> test::LogTimings() {
  // With game time stopped, a scaled wait would not end, so the loop uses unscaled waits of 0, 1
  // and 2 seconds.
  Runtime::Current().SetTimeScale(0);
  for (int i = 0; i < 3; ++i) {
    Log::Error("{}", i);
    co_await WaitUnscaledSeconds(i, WhileAlive());
    Log::Error(NumberText(static_cast<float>(ToSeconds(Runtime::Current().Clock().RealTime()))));
  }
}

Task<> test::Excute(Action action) {
  // An action stays at the front of the queue while it runs, so asking for it again then is
  // ignored too.
  if (std::ranges::count(ExcuteQueue, action) > 0) co_return;
  ExcuteQueue.push_back(action);
  co_await FetchQueueAsync();
}

Task<> test::FetchQueueAsync() {
  // Only one loop runs at a time. A later caller returns at once, without waiting for the action
  // it queued.
  if (std::exchange(isLoading, true)) co_return;
  // Also runs when an action fails for good: the actions behind it are dropped, and the next
  // Excute can start a new loop.
  const ScopeExit ended([this] {
    ExcuteQueue.clear();
    isLoading = false;
  });
  for (; !ExcuteQueue.empty(); ExcuteQueue.pop_front()) co_await RunWithRetries(ExcuteQueue.front());
}

Task<> test::RunWithRetries(Action action) {
  constexpr int kAttempts = 5;
  // Five attempts with pauses of 2, 4, 8 and 16 milliseconds between them.
  for (int attempt = 0, pause = 2;; ++attempt, pause *= 2) {
    // Kept outside the handler because co_await is not allowed inside a catch block.
    std::exception_ptr error;
    try {
      co_return co_await (this->*action)();
    } catch (const CancelledError&) {
      // Cancellation ends the action at once instead of costing an attempt.
      throw;
    } catch (const std::exception&) {
      error = std::current_exception();
    }
    if (attempt + 1 == kAttempts) {
      Log::Error(Describe(error));
      std::rethrow_exception(error);
    }
    co_await WaitMilliseconds(pause, *this);
    Log::Error("第{0}次重连{1}", attempt, MessageOf(error));
  }
}

Task<> test::Test1() {
  Log::Error("Test1 Start");
  co_await WaitMilliseconds(DelayTime, *this);
  // This throw makes RunWithRetries start the action again, delay included.
  if (DrawsZero()) throw Error("错误");
  Log::Error("Test1 End");
}

Task<> test::Test2() {
  constexpr int kSlow = 14000;
  Log::Error("Test2 Start");
  co_await WaitMilliseconds(DrawsZero() ? kSlow : DelayTime, *this);
  Log::Error("Test2 End");
}

void test::DeclareFields(Fields& fields) { fields.Add("str", str).Add("A", A).Add("B", B).Add("DelayTime", DelayTime); }

Task<> videoTest::PlayForEver() {
  while (true) {
    if (VideoClips.empty()) throw InvalidOperationError("There is no clip to play.");
    // Relies on Int leaving out its upper bound, or the index could pass the end. The same clip
    // may come up twice running.
    const auto clip = VideoClips[RandomSource::Instance().Int(0, static_cast<int>(VideoClips.size()))];
    if (!clip) throw MissingError("A clip is not set.");
    VideoPlayer->SetClip(clip);
    VideoPlayer->Prepare();
    VideoPlayer->Play();
    Log::Error(clip->Name);
    // Waits out the clip in whole milliseconds, so 1.2345 seconds becomes 1234.
    co_await WaitMilliseconds(std::trunc(clip->Seconds * 1000), *this);
  }
}

void videoTest::DeclareFields(Fields& fields) { fields.Add("VideoClips", VideoClips).Add("VideoPlayer", VideoPlayer); }

}  // namespace Tavimor::GameSide
