/*
 * Passes a price to the installed hook and returns its answer unchanged. Without a hook it gives
 * an `Ok` that is complete at once, in which `kNoHook` marks that no policy was asked.
 */
#include "realname/state_manager.h"

#include "platform/runtime/log.h"

namespace Tavimor {

Observable<CheckCanPurchase> RealNameStateManager::CanPurchase(double price) const {
  // A copy, because the hook may replace itself.
  if (const CanPurchaseFunc hook = _canPurchaseFunc) return hook(price);
  Log::Info(
      "This channel has not found any anti-addiction library implementation. If you confirm that this channel wants to "
      "completely remove the anti-addiction logic, please ignore this log.");
  return Observable<CheckCanPurchase>::FromTask(
      CompletedTask(CheckCanPurchase::Ok({.StatusCode = CanPurchaseResult::kNoHook})));
}

}  // namespace Tavimor
