#pragma once

#include <functional>
#include <memory>

#include "base/duration.h"
#include "base/subscription.h"

namespace Tavimor {

namespace Detail {
struct CancellationState;
}

/// Tells running work that it is no longer wanted. Cheap to copy and usable from any thread; the default never fires.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancelled() const;

  /// Throws `CancelledError` once the token has fired.
  void ThrowIfCancelled() const;

  /// Calls `callback` once, on the thread that cancels, or at once if that has happened. Ending the subscription does
  /// not wait for a call that has begun. An exception from the callback is logged.
  Subscription OnCancelled(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}

  std::shared_ptr<Detail::CancellationState> state_;
};

/// Fires its tokens. Copies share one state, and destroying a source does not cancel. Usable from any thread.
class CancellationSource {
 public:
  CancellationSource();

  /// A source that also fires when either of the given tokens does.
  explicit CancellationSource(const CancellationToken& parent, const CancellationToken& other_parent = {});

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancelled() const { return Token().IsCancelled(); }
  void Cancel() const;

  /// Cancels on a pool thread after `delay` of real time, in place of any earlier such order. The timer ends with the
  /// last source or token.
  void CancelAfter(Duration delay) const;

 private:
  std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Tavimor
