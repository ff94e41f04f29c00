#pragma once

#include <chrono>
#include <memory>

#include "base/async/scheduler.h"
#include "base/date_time.h"
#include "base/duration.h"

namespace Tavimor {

/// The source of every "now" and of every real-time timer. Usable from any thread.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~Clock();

  /// Real time since the clock was made. It never jumps, and runs on while the game is paused.
  virtual Duration RealTime() const = 0;

  /// The device's wall clock, which its user can set.
  virtual TimePoint WallTime() const = 0;

  /// How far the device's zone is ahead of UTC at the given Unix time.
  virtual std::chrono::seconds ZoneOffsetAt(std::chrono::sys_seconds instant) const = 0;

  /// The wall clock at offset zero, and in the device's zone.
  DateTime UtcNow() const { return DateTime(WallTime()); }
  DateTime LocalNow() const { return ToLocal(UtcNow()); }

  /// The same instant at the offset that the device's zone had then.
  DateTime ToLocal(const DateTime& instant) const;

  /// See `Scheduler::StartTimer`.
  Subscription StartTimer(Duration delay, Job job);

  /// Drops the timers. When it returns none is running, and none will.
  virtual void StopTimers();

 protected:
  class Timers;

  Clock();

  std::shared_ptr<Timers> timers_;
};

/// The device's clock, with a thread that fires the timers.
std::shared_ptr<Clock> MakeSystemClock();

/// A clock that stands still until it is moved by hand.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimePoint wall_time, std::chrono::seconds zone_offset = {});
  ~ManualClock() override;

  Duration RealTime() const override;
  TimePoint WallTime() const override;
  std::chrono::seconds ZoneOffsetAt(std::chrono::sys_seconds instant) const override;

  /// Moves real and wall time on, and fires the timers that fall due, on the calling thread.
  void Advance(Duration duration);

  /// Sets the wall clock alone, as a user does in the device's settings.
  void SetWallTime(TimePoint wall_time);

  void SetZone(std::chrono::seconds offset);

  /// For a zone whose offset has changed over the years.
  void SetZone(std::function<std::chrono::seconds(std::chrono::sys_seconds)> offset_at);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Tavimor
