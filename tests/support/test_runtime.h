#pragma once

#include <functional>
#include <memory>

#include "base/async/observable.h"
#include "base/async/task.h"
#include "platform/device/workstation_device.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "settings/settings.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace Tavimor::Testing {

/// A process for one test: a runtime with a manual clock (Friday 2024-03-15 04:00:00 UTC, in zone UTC+8), empty
/// package, data and internal folders, the shipped assets, and a captured log that is printed if the test fails.
///
/// Time stands still unless the test moves it. Waits for other threads give up with an exception after 30 real seconds.
class TestRuntime {
 public:
  explicit TestRuntime(BuildSettings settings = Sandbox::DefaultSettings());
  ~TestRuntime();

  Runtime& operator*() const { return *runtime_; }
  Runtime* operator->() const { return runtime_.get(); }
  ManualClock& Clock() const { return *clock_; }
  /// The same device before and after a restart.
  WorkstationDevice& Device() const { return *device_; }
  LogCapture& Log() { return log_; }

  /// Ends the process and starts a new one over the same folders, settings and wall time.
  void Restart();

  /// Ends the process. `Restart` starts the next.
  void Shutdown();

  /// Runs one frame in which no time passes.
  void Frame();

  /// Runs such frames until `condition` holds.
  void PumpUntil(const std::function<bool()>& condition);

  /// Runs such frames, at least one, until no job and no request is under way but those that are parked.
  void Settle();

  /// Settles, then lets `duration` pass in frames of `step`, and settles after each.
  void Advance(Duration duration, Duration step = FrameTime::kFixedStep);

  /// Lets time pass in the same way until `condition` holds, and returns how much did. Throws after `limit`.
  Duration AdvanceUntil(const std::function<bool()>& condition, Duration limit = 120s,
                        Duration step = FrameTime::kFixedStep);

  /// The outcome of work that needs no time to pass.
  template <typename T>
  T Await(Task<T> task) {
    PumpUntil([&] { return task.IsDone(); });
    return std::move(task).Get();
  }

  template <typename T>
  T Await(const Observable<T>& work) {
    return Await(work.Start());
  }

  /// For a peer that holds work up on purpose, as a stalling server does: `count` tells how many pieces of the
  /// runtime's pending work it is holding, and `Settle` does not wait for those.
  Subscription CountAsParked(std::function<int()> count) { return parked_.Subscribe(std::move(count)); }

 private:
  void Launch(Tavimor::Clock::TimePoint wall_time, std::chrono::seconds zone_offset);
  bool IsSettled() const;

  TempFolder root_;
  LogCapture log_;
  BuildSettings settings_;
  QueryEvent<int> parked_;
  std::shared_ptr<WorkstationDevice> device_ =
      std::make_shared<WorkstationDevice>(DeviceInfo{.Model = "Test Phone", .UniqueId = "test-device"});
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace Tavimor::Testing
