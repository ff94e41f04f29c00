#include "base/async/scheduler.h"

#include <atomic>

#include "base/async/coroutine_list.h"
#include "base/async/task.h"

namespace Tavimor {
namespace {

// The library's only mutable static. Every other process-wide object hangs from it.
std::atomic<Scheduler*> current_scheduler = nullptr;

}  // namespace

Scheduler& Scheduler::Current() {
  Scheduler* scheduler = TryCurrent();
  if (!scheduler) throw InvalidOperationError("There is no runtime.");
  return *scheduler;
}

Scheduler* Scheduler::TryCurrent() { return current_scheduler; }

Scheduler::Scheduler() : coroutines_(std::make_shared<Detail::CoroutineList>()) {
  Scheduler* none = nullptr;
  if (!current_scheduler.compare_exchange_strong(none, this)) throw InvalidOperationError("A runtime already exists.");
}

Scheduler::~Scheduler() { current_scheduler = nullptr; }

bool Scheduler::AbandonCoroutines() {
  // All are cut loose before any is destroyed: a destructor in one frame may complete what another is waiting for.
  std::vector<std::coroutine_handle<>> frames;
  {
    const std::lock_guard lock(coroutines_->mutex);
    for (Detail::TaskCore* task : coroutines_->running) frames.push_back(std::exchange(task->frame_, nullptr));
    coroutines_->running.clear();
  }
  for (const std::coroutine_handle<> frame : frames) frame.destroy();
  return !frames.empty();
}

}  // namespace Tavimor
