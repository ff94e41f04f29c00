#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "base/duration.h"
#include "base/subscription.h"

namespace Tavimor {

namespace Detail {
class CoroutineList;
class TaskCore;
}  // namespace Detail

using Job = std::function<void()>;

/// What tasks need of the process: its threads, its timers and its log. The runtime is the one implementation, and at
/// most one exists at a time. Every method may be called from any thread.
class Scheduler {
 public:
  /// Throws `InvalidOperationError` when there is none.
  static Scheduler& Current();
  static Scheduler* TryCurrent();

  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  virtual bool IsMainThread() const = 0;

  /// Runs `job` at the start of the next frame. Jobs run in the order posted; an exception is logged.
  virtual void PostToMainThread(Job job) = 0;

  /// Runs `job` on a pool thread; an exception is logged.
  virtual void PostToPool(Job job) = 0;

  /// Runs `job` after `delay` of real time unless the subscription has ended. Timers fire one at a time in the order of
  /// their deadlines, on the clock's own thread, so a job does no more than decide something and post the rest.
  virtual Subscription StartTimer(Duration delay, Job job) = 0;

  /// Logs an error that nobody is left to handle.
  virtual void ReportUnhandled(const std::exception_ptr& error) = 0;

 protected:
  Scheduler();
  virtual ~Scheduler();

  /// Destroys the coroutines that are still suspended, without resuming any. No other thread may be running them.
  /// Returns whether there were any.
  bool AbandonCoroutines();

 private:
  friend class Detail::TaskCore;

  std::shared_ptr<Detail::CoroutineList> coroutines_;
};

/// Calls `action`, and logs an exception instead of letting it out. For callbacks whose caller cannot act on one.
template <typename Action>
void RunGuarded(Action&& action) {
  try {
    action();
  } catch (...) {
    Scheduler::Current().ReportUnhandled(std::current_exception());
  }
}

}  // namespace Tavimor
