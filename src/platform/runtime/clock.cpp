/*
 * Keeps timers in one ordered map and fires them against real time, never wall time. Both clocks
 * share this store: the system clock has a thread that alternates between waiting for the next
 * deadline and firing what is due, while the manual clock fires from `Advance`. A subscription
 * cancels its timer by key. Stopping is final: timers added later are dropped.
 */
#include "platform/runtime/clock.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

namespace Tavimor {

/// The pending timers by deadline, then by age. No job is called or destroyed under the lock.
class Clock::Timers {
 public:
  using Key = std::pair<Duration, uint64_t>;

  Key Add(Duration deadline, Job job) {
    const std::lock_guard lock(mutex_);
    const Key key(deadline, next_id_++);
    if (stopped_) return key;
    pending_.emplace(key, std::move(job));
    // Wakes the thread only if it would otherwise sleep past this deadline.
    if (deadline < wake_at_) changed_.notify_one();
    return key;
  }

  void Remove(const Key& key) {
    std::unique_lock lock(mutex_);
    const auto removed = pending_.extract(key);
    // Unlocks by hand because `removed` was declared after the lock and would otherwise destroy
    // its job while the mutex is held.
    lock.unlock();
  }

  // Takes one job at a time, so a job may start or cancel timers. One that it starts with a
  // deadline no later than `now` still runs in this call.
  void FireDue(Duration now) {
    while (const Job job = TakeDue(now)) RunGuarded(job);
  }

  /// Sleeps until a timer may be due. Returns false once the timers are stopped.
  bool WaitForDeadline(Duration now) {
    std::unique_lock lock(mutex_);
    if (stopped_) return false;
    if (pending_.empty()) {
      wake_at_ = Duration::max();
      // Needs no predicate: after a spurious wake-up the caller finds nothing due and waits again.
      changed_.wait(lock);
    } else {
      wake_at_ = pending_.begin()->first.first;
      changed_.wait_for(lock, wake_at_ - now);
    }
    return !stopped_;
  }

  void Stop() {
    // Declared before the lock so that the jobs are destroyed after it is released.
    std::map<Key, Job> dropped;
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped.swap(pending_);
    changed_.notify_one();
  }

 private:
  Job TakeDue(Duration now) {
    const std::lock_guard lock(mutex_);
    // A deadline equal to `now` is due. The null job ends the loop in `FireDue`.
    if (pending_.empty() || pending_.begin()->first.first > now) return nullptr;
    return std::move(pending_.extract(pending_.begin()).mapped());
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  // The id keeps timers with equal deadlines apart and in the order they were started.
  std::map<Key, Job> pending_;
  uint64_t next_id_ = 0;
  // When the waiting thread will wake unaided; the maximum while it has no deadline.
  Duration wake_at_ = Duration::max();
  bool stopped_ = false;
};

Clock::Clock() : timers_(std::make_shared<Timers>()) {}

Clock::~Clock() = default;

DateTime Clock::ToLocal(const DateTime& instant) const {
  const std::chrono::sys_seconds unix_time{std::chrono::seconds(instant.ToUnixSeconds())};
  return instant.ToOffset(std::chrono::duration_cast<DateTime::UtcOffset>(ZoneOffsetAt(unix_time)));
}

Subscription Clock::StartTimer(Duration delay, Job job) {
  constexpr Duration kNever = std::chrono::years(100);  // keeps the deadline from overflowing
  const Timers::Key key = timers_->Add(RealTime() + std::clamp(delay, Duration::zero(), kNever), std::move(job));
  // Weak, so a subscription that outlives the clock neither keeps the timers alive nor touches
  // freed ones.
  return Subscription([weak_timers = std::weak_ptr(timers_), key] {
    if (const auto timers = weak_timers.lock()) timers->Remove(key);
  });
}

void Clock::StopTimers() { timers_->Stop(); }

namespace {

/// Unlike the steady clock, this one runs on while the device sleeps, as the server's time does.
Duration SinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return std::chrono::seconds(now.tv_sec) + Duration(now.tv_nsec);
}

class SystemClock final : public Clock {
 public:
  ~SystemClock() override { StopTimers(); }

  Duration RealTime() const override { return SinceBoot() - origin_; }
  TimePoint WallTime() const override { return std::chrono::system_clock::now(); }

  std::chrono::seconds ZoneOffsetAt(std::chrono::sys_seconds instant) const override {
    const std::time_t seconds = instant.time_since_epoch().count();
    std::tm local{};
    // Seconds east of UTC, 28800 for UTC+8, or zero if the conversion fails.
    return std::chrono::seconds(localtime_r(&seconds, &local) ? local.tm_gmtoff : 0);
  }

  void StopTimers() override {
    Clock::StopTimers();
    // Waits for a job that is still running, so a timer's job must not call this: it would join
    // its own thread. A second call finds nothing to join.
    if (thread_.joinable()) thread_.join();
  }

 private:
  const Duration origin_ = SinceBoot();
  // Declared after `origin_`, which must be set before the thread starts. It captures copies and
  // not `this`, so it never sees a half-built clock.
  std::thread thread_{[timers = timers_, origin = origin_] {
    while (timers->WaitForDeadline(SinceBoot() - origin)) timers->FireDue(SinceBoot() - origin);
  }};
};

}  // namespace

std::shared_ptr<Clock> MakeSystemClock() { return std::make_shared<SystemClock>(); }

struct ManualClock::State {
  std::mutex mutex;
  Duration real_time{};
  TimePoint wall_time;
  std::function<std::chrono::seconds(std::chrono::sys_seconds)> zone;
};

ManualClock::ManualClock(TimePoint wall_time, std::chrono::seconds zone_offset) : state_(std::make_unique<State>()) {
  SetWallTime(wall_time);
  SetZone(zone_offset);
}

// Defined here because deleting `State` needs its full type, which the header lacks.
ManualClock::~ManualClock() = default;

Duration ManualClock::RealTime() const {
  const std::lock_guard lock(state_->mutex);
  return state_->real_time;
}

Clock::TimePoint ManualClock::WallTime() const {
  const std::lock_guard lock(state_->mutex);
  return state_->wall_time;
}

std::chrono::seconds ManualClock::ZoneOffsetAt(std::chrono::sys_seconds instant) const {
  const std::lock_guard lock(state_->mutex);
  // Called under the lock, so the zone function must not use this clock.
  return state_->zone(instant);
}

void ManualClock::Advance(Duration duration) {
  {
    const std::lock_guard lock(state_->mutex);
    state_->real_time += duration;
    state_->wall_time += std::chrono::duration_cast<TimePoint::duration>(duration);
  }
  // Outside the lock, since jobs may read the clock. After advancing 10 s, timers due at 3 s and 7
  // s run in that order, and both read the full 10 s.
  timers_->FireDue(RealTime());
}

// Fires no timers, whose deadlines are in real time.
void ManualClock::SetWallTime(TimePoint wall_time) {
  const std::lock_guard lock(state_->mutex);
  state_->wall_time = wall_time;
}

void ManualClock::SetZone(std::chrono::seconds offset) {
  SetZone([offset](std::chrono::sys_seconds) { return offset; });
}

void ManualClock::SetZone(std::function<std::chrono::seconds(std::chrono::sys_seconds)> offset_at) {
  const std::lock_guard lock(state_->mutex);
  state_->zone = std::move(offset_at);
}

}  // namespace Tavimor
