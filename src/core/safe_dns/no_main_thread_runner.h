#pragma once

#include <functional>
#include <memory>

#include "base/async/task.h"
#include "base/subscription.h"

namespace Tavimor::SafeDns {

/// One background thread that runs functions in the order given, so that blocking calls stay off the main thread and
/// the pool. Usable from any thread. Shutdown does not wait for a function that is inside `Block`.
class NoMainThreadRunner {
 public:
  static NoMainThreadRunner& Instance();

  NoMainThreadRunner();
  ~NoMainThreadRunner();

  /// Starts the thread, unless it has been started or stopped before.
  void Init();

  /// Ends as `function` does, on the runner's thread; with an `InvalidOperationError` if the runner stops first.
  template <typename Function, typename T = std::invoke_result_t<Function>>
  Task<T> RunAsync(Function function) {
    const CompletionSource<T> outcome;
    Queue({[outcome, function = std::move(function)] { outcome.TrySetResult(function()); },
           [outcome](std::exception_ptr error) { outcome.TrySetException(std::move(error)); }});
    return outcome.GetTask();
  }

  /// Makes a call that may not return for a long time, and that uses nothing of the runtime. If the runtime shuts down
  /// meanwhile, the runner's function is unwound by an exception that is no `std::exception`, and which it must let
  /// pass.
  void Block(const std::function<void()>& call);

  /// Waits for the running function, and fails those still queued. Not to be called from one.
  void Stop();
  void Dispose() { Stop(); }

 private:
  struct Action {
    std::function<void()> Run;
    std::function<void(std::exception_ptr)> Fail;
  };
  class Worker;

  void Queue(Action action);

  const std::shared_ptr<Worker> worker_;
  Subscription on_stopping_;
};

}  // namespace Tavimor::SafeDns
