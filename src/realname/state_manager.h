#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/async/observable.h"
#include "core/libs/singleton.h"
#include "core/result.h"

namespace Tavimor {

/// A purchase may go ahead.
struct CanPurchaseResult {
  static constexpr int32_t kNoHook = -1;
  static constexpr double kAdult = -100;

  /// 0 after a policy's checks, `kNoHook`, or the `RealNameErrorCode` that says why the month's total went unchecked.
  int32_t StatusCode = 0;
  /// The yuan that were left of the month's limit before this purchase; `kAdult`, or 0 where nobody worked it out.
  double RemainingAmount = 0;
};

/// A purchase is refused.
struct CanPurchaseError {
  int32_t StatusCode = 0;
  /// For the log.
  std::string RawMessage;
  /// For the player.
  std::string LocalizationMessage;
};

using CheckCanPurchase = Services::Core::Result<CanPurchaseResult, CanPurchaseError>;

/// Where payments ask whether the player may spend an amount, without knowing who answers. Main thread only.
class RealNameStateManager : public Services::Core::Libs::Singleton<RealNameStateManager> {
 public:
  using CanPurchaseFunc = std::function<Observable<CheckCanPurchase>(double price)>;

  /// Replaces the hook; an empty function removes it.
  void SetCanPurchaseFunc(CanPurchaseFunc canPurchaseFunc) { _canPurchaseFunc = std::move(canPurchaseFunc); }

  /// The hook's answer for a price in hundredths of the currency unit. Without a hook every purchase is allowed.
  Observable<CheckCanPurchase> CanPurchase(double price) const;

 private:
  CanPurchaseFunc _canPurchaseFunc;
};

}  // namespace Tavimor
