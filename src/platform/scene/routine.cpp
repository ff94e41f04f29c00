#include "platform/scene/routine.h"

namespace Tavimor {
namespace {

/// A task logs its error when its last holder lets go, and a handle may be held for good.
Task<> LogFailureAtOnce(Task<> task) { co_await task; }

}  // namespace

Routine::Routine(const CancellationToken& lifetime, const std::function<Task<>(CancellationToken)>& start)
    : stop_(std::in_place, lifetime) {
  task_ = stop_->IsCancelled() ? FailedTask(std::make_exception_ptr(CancelledError())) : start(stop_->Token());
  LogFailureAtOnce(task_);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this == &other) return *this;
  Stop();
  stop_ = std::exchange(other.stop_, std::nullopt);
  task_ = std::move(other.task_);
  return *this;
}

void Routine::Stop() {
  if (const auto stop = std::exchange(stop_, std::nullopt)) stop->Cancel();
}

bool Routine::IsRunning() const { return stop_ && !stop_->IsCancelled() && !task_.IsDone(); }

Task<> Routine::Done() const { return task_ ? task_ : CompletedTask(); }

}  // namespace Tavimor
