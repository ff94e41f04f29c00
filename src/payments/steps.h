#pragma once

#include "base/async/waits.h"
#include "payments/payment.h"

// What the flows of `Payment` have in common. Not for the game.
namespace Tavimor::Services::Accounts::Features {

/// One wait of a flow that can be dropped. It ends on the main thread: as `task` does, or with `CancelledError` as soon
/// as the token has fired. The task itself runs on.
template <typename T>
Task<T> Step(Task<T> task, CancellationToken token) {
  T value = co_await ObserveOnMainThread(WithCancellation(std::move(task), token));
  token.ThrowIfCancelled();
  co_return value;
}

/// Ends as `work` does, except that an error becomes a failure of the kind 0, which is "unknown" in every enumeration.
template <typename Outcome>
Task<Outcome> OrUnknownError(Task<Outcome> work) {
  try {
    co_return co_await std::move(work);
  } catch (const std::exception&) {
    co_return Outcome::Err({.Exception = std::current_exception()});
  }
}

/// Marks as received the claimed orders that `cache` no longer holds. The game may confirm an order while a listing or
/// a restore is under way, and would deliver it a second time.
void MarkConfirmed(std::vector<Payment::ClientOrder>& orders, const OrderCache& cache);

}  // namespace Tavimor::Services::Accounts::Features
