#pragma once

#include <functional>
#include <type_traits>

#include "base/async/cancellation.h"
#include "base/async/task.h"

namespace Tavimor {

namespace Detail {
template <typename T>
struct ValueHandler {
  using Type = std::function<void(const T&)>;
};
template <>
struct ValueHandler<void> {
  using Type = std::function<void()>;
};
}  // namespace Detail

/// The lazy form of a task: a recipe for work that gives one value or one error. Nothing runs until it is subscribed
/// to, started or awaited, and each of those starts the work anew.
///
///     Observable<Reward> Rewards::Take(int64_t id) {
///       return Observable<Reward>([self = shared_from_this(), id](auto token) { return self->TakeAsync(id, token); });
///     }
template <typename T = void>
class [[nodiscard]] Observable {
 public:
  using Value = T;
  using Work = std::function<Task<T>(CancellationToken)>;
  using OnValue = typename Detail::ValueHandler<T>::Type;
  using OnError = std::function<void(const std::exception_ptr&)>;

  /// `work` calls a coroutine; it is not one itself, because its captures would not outlive the call.
  explicit Observable(Work work) : work_(std::move(work)) {}

  /// Shares work that is already under way: every subscriber gets its outcome, however late.
  static Observable FromTask(Task<T> task) {
    return Observable([task = std::move(task)](const CancellationToken&) { return task; });
  }

  /// Starts the work. An exception from starting it comes back through the task.
  Task<T> Start(CancellationToken token = {}) const {
    try {
      return work_(std::move(token));
    } catch (...) {
      return FailedTask<T>(std::current_exception());
    }
  }

  auto operator co_await() const { return Start().operator co_await(); }

  /// Starts the work and calls one of the handlers on the thread that ends it. Ending the subscription cancels the work
  /// and silences both. Without `on_error` an error is logged.
  Subscription Subscribe(OnValue on_value, OnError on_error = nullptr) const {
    const CancellationSource source;
    Deliver(Start(source.Token()), source.Token(), std::move(on_value), std::move(on_error));
    return Subscription([source] { source.Cancel(); });
  }

 private:
  static Task<> Deliver(Task<T> task, CancellationToken dropped, OnValue on_value, OnError on_error) {
    try {
      co_await task;
    } catch (...) {
      if (dropped.IsCancelled()) co_return;
      if (!on_error) throw;
      on_error(std::current_exception());
      co_return;
    }
    if (dropped.IsCancelled() || !on_value) co_return;
    if constexpr (std::is_void_v<T>) {
      on_value();
    } else {
      on_value(task.Get());
    }
  }

  Work work_;
};

}  // namespace Tavimor
