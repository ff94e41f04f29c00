#pragma once

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/error.h"

namespace Tavimor {

class Scheduler;

template <typename T = void>
class Task;

namespace Detail {

class CoroutineList;

/// The part of a task's shared state that does not depend on the type of its value.
class TaskCore {
 public:
  TaskCore();
  ~TaskCore();
  TaskCore(const TaskCore&) = delete;
  TaskCore& operator=(const TaskCore&) = delete;

  bool IsDone() const { return done_; }

  /// Has `continuation` called by the thread that ends the task. Returns false, and drops it, if the task has ended.
  bool TryAddContinuation(std::function<void()> continuation);

  /// Null after a success. Reading the error counts as handling it. The task must have ended.
  const std::exception_ptr& TakeNoteOfError();
  void RethrowIfFailed();
  void IgnoreError() { observed_ = true; }

  /// Several holders may read the value, so it is copied out and never moved.
  void MarkShared() { shared_ = true; }
  bool IsShared() const { return shared_; }

  /// Ending a task takes three steps: win the right to (where several may try), store the outcome, publish it.
  bool TryClaim() { return !claimed_.exchange(true); }
  void StoreError(std::exception_ptr error) { error_ = std::move(error); }
  void Publish();

  /// The coroutine behind the task, if it has one.
  void AttachFrame(std::coroutine_handle<> frame);
  void ResumeFrame() const;
  static void FinishFrame(std::shared_ptr<TaskCore> task);

 private:
  friend class Tavimor::Scheduler;

  std::atomic<bool> claimed_ = false;
  std::atomic<bool> done_ = false;
  std::atomic<bool> observed_ = false;
  std::atomic<bool> shared_ = false;
  std::exception_ptr error_;
  std::mutex mutex_;
  std::vector<std::function<void()>> continuations_;
  std::coroutine_handle<> frame_;
  std::shared_ptr<CoroutineList> list_;
};

template <typename T>
struct TaskState : TaskCore {
  std::optional<T> value;
};

template <>
struct TaskState<void> : TaskCore {};

template <typename T>
concept SharedFromThis = requires(T& object) { object.weak_from_this().lock(); };

class PromiseCore {
 public:
  struct FinalAwaiter : std::suspend_always {
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
      TaskCore::FinishFrame(frame.promise().task);
    }
  };

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() const { task->StoreError(std::current_exception()); }

  std::shared_ptr<TaskCore> task;
  std::shared_ptr<const void> owner;
};

template <typename T>
struct PromiseResult : PromiseCore {
  template <typename Value = T>
    requires std::is_convertible_v<Value, T>
  void return_value(Value&& value) {
    static_cast<TaskState<T>&>(*task).value.emplace(std::forward<Value>(value));
  }
};

template <>
struct PromiseResult<void> : PromiseCore {
  void return_void() const {}
};

template <typename T>
struct Promise : PromiseResult<T> {
  Promise() = default;

  /// Chosen for a member coroutine, whose first argument is its object.
  template <SharedFromThis Self, typename... Rest>
  explicit Promise(Self& self, Rest&...) {
    this->owner = self.weak_from_this().lock();
  }

  Task<T> get_return_object() {
    this->task = std::make_shared<TaskState<T>>();
    this->task->AttachFrame(std::coroutine_handle<Promise>::from_promise(*this));
    return Task<T>(this->task);
  }
};

}  // namespace Detail

/// Resumes a suspended task, and does nothing if shutdown has destroyed it meanwhile. An awaiter takes one as the
/// parameter of its `await_suspend` and calls it at most once.
class Resumer {
 public:
  template <typename Promise>
  Resumer(std::coroutine_handle<Promise> frame) : task_(frame.promise().task) {}

  void operator()() const { task_->ResumeFrame(); }

 private:
  std::shared_ptr<Detail::TaskCore> task_;
};

/// A task of any value type: what can be asked without knowing it.
class AnyTask {
 public:
  /// False for a default-constructed or moved-from task, on which nothing else may be called.
  explicit operator bool() const { return core_ != nullptr; }

  bool IsDone() const { return core_->IsDone(); }

  /// What the task ended with; null after a success or while it runs. An error that was read here is not logged.
  std::exception_ptr Exception() const { return IsDone() ? core_->TakeNoteOfError() : nullptr; }

  /// Keeps the task's error, present or future, out of the log.
  void IgnoreError() const { core_->IgnoreError(); }

  /// Calls `callback` on the thread that ends the task, or at once if it has ended.
  void OnDone(const std::function<void()>& callback) const;

 protected:
  AnyTask() = default;
  explicit AnyTask(std::shared_ptr<Detail::TaskCore> core) : core_(std::move(core)) {}
  AnyTask(AnyTask&&) noexcept = default;
  AnyTask& operator=(AnyTask&&) noexcept = default;
  AnyTask(const AnyTask& other);
  AnyTask& operator=(const AnyTask& other) { return *this = AnyTask(other); }
  ~AnyTask() = default;

  std::shared_ptr<Detail::TaskCore> core_;
};

/// A coroutine that starts at once and ends with a value, an exception, or a cancellation (`CancelledError`). Any
/// number of holders may await it; each continues on the thread that ends it, or goes straight on if it has ended.
/// Dropping a task does not stop it. An error that nobody looked at is logged, unless it is a cancellation.
///
/// A member coroutine of a class that derives from `std::enable_shared_from_this` keeps its object alive. Take
/// parameters by value, and let a coroutine lambda capture nothing: neither references nor closures live in the frame.
template <typename T>
class Task : public AnyTask {
 public:
  using Value = T;
  using promise_type = Detail::Promise<T>;

  Task() = default;
  explicit Task(std::shared_ptr<Detail::TaskCore> core) : AnyTask(std::move(core)) {}

  /// The value of a task that has ended, or its exception. Never blocks: a running task gives `InvalidOperationError`.
  T Get() const& { return Task(*this).Get(); }
  T Get() && {
    const std::shared_ptr<Detail::TaskCore> core = std::move(core_);
    core->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      T& value = *static_cast<Detail::TaskState<T>&>(*core).value;
      if constexpr (std::is_copy_constructible_v<T>) {
        if (core->IsShared()) return value;
      }
      return std::move(value);
    }
  }

  struct Awaiter;
  Awaiter operator co_await() const& { return {*this}; }
  Awaiter operator co_await() && { return {std::move(*this)}; }
};

template <typename T>
struct Task<T>::Awaiter {
  bool await_ready() const { return task.IsDone(); }
  bool await_suspend(Resumer resume) const {
    const auto core =
        task.core_;  // another thread may resume the coroutine, and destroy this awaiter, before we return
    return core->TryAddContinuation(std::move(resume));
  }
  T await_resume() { return std::move(task).Get(); }

  Task task;
};

/// Ends a task from outside, as a callback must. Copies share one task, any thread may use them, and the first outcome
/// wins: each `Try` returns whether it was that one. Those who await the task continue inside the winning call.
template <typename T = void>
class CompletionSource {
 public:
  CompletionSource() { state_->MarkShared(); }

  Task<T> GetTask() const { return Task<T>(state_); }
  bool IsDone() const { return state_->IsDone(); }

  bool TrySetResult() const
    requires std::is_void_v<T>
  {
    return TryEnd([] {});
  }

  template <typename Value = T>
    requires std::is_convertible_v<Value, T>
  bool TrySetResult(Value&& value) const {
    return TryEnd([&] { state_->value.emplace(std::forward<Value>(value)); });
  }

  bool TrySetException(std::exception_ptr error) const {
    return TryEnd([&] { state_->StoreError(std::move(error)); });
  }

  bool TrySetCancelled() const { return TrySetException(std::make_exception_ptr(CancelledError())); }

 private:
  template <typename Store>
  bool TryEnd(Store store) const {
    const auto state = state_;  // a continuation may destroy this source
    if (!state->TryClaim()) return false;
    store();
    state->Publish();
    return true;
  }

  std::shared_ptr<Detail::TaskState<T>> state_ = std::make_shared<Detail::TaskState<T>>();
};

Task<> CompletedTask();

template <typename T>
Task<T> CompletedTask(T value) {
  co_return std::move(value);
}

template <typename T = void>
Task<T> FailedTask(std::exception_ptr error) {
  const CompletionSource<T> source;
  source.TrySetException(std::move(error));
  return source.GetTask();
}

}  // namespace Tavimor
