/*
 * Launches, steps and ends the runtime of one test. Waiting runs frames of zero length, which give
 * other threads real time while the manual clock stands still; only the advancing methods move
 * that clock. The folders, the device and the log belong to this class, so they carry over from
 * one runtime to the next.
 */
#include "support/test_runtime.h"

#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

namespace Tavimor::Testing {

TestRuntime::TestRuntime(BuildSettings settings) : settings_(std::move(settings)) {
  Launch(std::chrono::sys_days(std::chrono::March / 15 / 2024) + 4h, 8h);
}

TestRuntime::~TestRuntime() {
  Shutdown();
  // Shutting down first gets its last entries into the log. An exception in flight counts too, as
  // the test framework may not have recorded it yet.
  if (testing::Test::HasFailure() || std::uncaught_exceptions() > 0) {
    fmt::print(stderr, "The log:\n{}", log_.Text());
  }
}

void TestRuntime::Launch(Tavimor::Clock::TimePoint wall_time, std::chrono::seconds zone_offset) {
  const Folders folders{.Package = root_ / "package",
                        .Assets = TAVIMOR_ASSETS_FOLDER,
                        .Data = root_ / "data",
                        .Internal = root_ / "internal"};
  for (const auto& folder : {folders.Package, folders.Data, folders.Internal}) create_directories(folder);
  clock_ = std::make_shared<ManualClock>(wall_time, zone_offset);
  runtime_ = std::make_unique<Runtime>(
      settings_, RuntimeOptions{.Folders = folders, .Clock = clock_, .LogSink = [this](const LogEntry& entry) {
                                  log_.Add(entry);
                                }});
  runtime_->Provide<Tavimor::Device>(device_);
}

void TestRuntime::Restart() {
  Shutdown();
  // The old clock outlives its runtime, and is read before `Launch` replaces it.
  const auto now = clock_->WallTime();
  Launch(now, clock_->ZoneOffsetAt(std::chrono::floor<std::chrono::seconds>(now)));
}

void TestRuntime::Shutdown() {
  // Makes a second call harmless, as when `Restart` or the destructor follows an explicit
  // shutdown.
  if (!runtime_) return;
  settings_ = runtime_->Settings();
  runtime_.reset();
}

void TestRuntime::Frame() {
  clock_->Advance(Duration::zero());
  runtime_->Frame(Duration::zero());
}

void TestRuntime::PumpUntil(const std::function<bool()>& condition) {
  // Measured in real time, since the manual clock would never reach a deadline here.
  const auto give_up_at = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up_at) throw TimeoutError("The test waited in vain.");
    Frame();
    std::this_thread::sleep_for(100us);
  }
}

bool TestRuntime::IsSettled() const {
  const auto count_parked = [this] {
    int sum = 0;
    parked_.ForEach([&](const auto& count) { sum += count(); });
    return sum;
  };
  // Other threads may park or release work during the check, so the count is taken on both sides
  // of it. If it goes from 2 to 1, the answer is no and the caller tries again.
  const int parked = count_parked();
  return runtime_->PendingWork() <= parked && count_parked() == parked;
}

void TestRuntime::Settle() {
  // Runs even if all looks settled, so that work waiting for a frame gets started.
  Frame();
  PumpUntil([this] { return IsSettled(); });
}

void TestRuntime::Advance(Duration duration, Duration step) {
  Settle();
  for (Duration left = duration; left > Duration::zero(); left -= step) {
    // The last frame takes what is left: 50 ms in steps of 20 ms runs as 20, 20 and 10.
    const Duration elapsed = std::min(left, step);
    clock_->Advance(elapsed);
    runtime_->Frame(elapsed);
    PumpUntil([this] { return IsSettled(); });
  }
}

Duration TestRuntime::AdvanceUntil(const std::function<bool()>& condition, Duration limit, Duration step) {
  Duration passed{};
  for (Settle(); !condition(); passed += step) {
    // Checked only between whole steps, after the condition. With a limit of 1 s and steps of 400
    // ms, a condition met at 1.2 s still succeeds.
    if (passed >= limit) throw TimeoutError("The test let time pass in vain.");
    Advance(step, step);
  }
  return passed;
}

}  // namespace Tavimor::Testing
