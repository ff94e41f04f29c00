/*
 * Keeps the state behind a task: its outcome, those who wait for it, and the coroutine frame, if
 * any. A coroutine enters through `AttachFrame` and leaves through `FinishFrame`, which ends in
 * `Publish`; a `CompletionSource` calls `Publish` directly.
 */
#include "base/async/task.h"

#include <utility>

#include "base/async/coroutine_list.h"
#include "base/async/scheduler.h"

namespace Tavimor {
namespace Detail {

TaskCore::TaskCore() = default;

TaskCore::~TaskCore() {
  if (!error_ || observed_ || ErrorAs<CancelledError>(error_)) return;
  if (Scheduler* scheduler = Scheduler::TryCurrent()) scheduler->ReportUnhandled(error_);
}

bool TaskCore::TryAddContinuation(std::function<void()> continuation) {
  const std::lock_guard lock(mutex_);
  // Tested under the lock that `Publish` takes, so a continuation is either in the list it swaps
  // out or refused here.
  if (done_) return false;
  continuations_.push_back(std::move(continuation));
  return true;
}

const std::exception_ptr& TaskCore::TakeNoteOfError() {
  observed_ = true;
  return error_;
}

void TaskCore::RethrowIfFailed() {
  if (!done_) throw InvalidOperationError("The task has not ended.");
  if (const std::exception_ptr& error = TakeNoteOfError()) std::rethrow_exception(error);
}

void TaskCore::Publish() {
  std::vector<std::function<void()>> continuations;
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
    continuations.swap(continuations_);
  }
  // Run without the lock, since a continuation may come back to this task.
  for (const auto& continuation : continuations) RunGuarded(continuation);
}

void TaskCore::AttachFrame(std::coroutine_handle<> frame) {
  frame_ = frame;
  const Scheduler* scheduler = Scheduler::TryCurrent();
  // Without a scheduler the frame is in no list, so `AbandonCoroutines` does not reach it.
  if (!scheduler) return;
  list_ = scheduler->coroutines_;
  const std::lock_guard lock(list_->mutex);
  list_->running.insert(this);
}

void TaskCore::ResumeFrame() const {
  if (const std::coroutine_handle<> frame = frame_) frame.resume();
}

// Takes the pointer by value because destroying the frame also destroys the promise's reference,
// and the task must live on until it is published.
void TaskCore::FinishFrame(std::shared_ptr<TaskCore> task) {
  if (task->list_) {
    const std::lock_guard lock(task->list_->mutex);
    task->list_->running.erase(task.get());
  }
  // The frame goes first, so that whoever waits sees its parameters and its object already released.
  std::exchange(task->frame_, nullptr).destroy();
  task->Publish();
}

}  // namespace Detail

AnyTask::AnyTask(const AnyTask& other) : core_(other.core_) {
  // From now on `Get` copies the value where its type allows, because another holder may still
  // read it.
  if (core_) core_->MarkShared();
}

void AnyTask::OnDone(const std::function<void()>& callback) const {
  if (!core_->TryAddContinuation(callback)) callback();
}

Task<> CompletedTask() { co_return; }

}  // namespace Tavimor
