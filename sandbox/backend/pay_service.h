#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/account_service.h"
#include "payments/client/models.h"

namespace Tavimor::Sandbox {

/// The payment back-end, in memory: `const PayService pay(server, accounts);` answers "/v1/Pay/...". It grants each
/// order once. Its order ids lie above 2^53, as real ones do.
///
/// Copies share the orders, which live as long as the server or any copy. Usable from any thread.
class PayService {
 public:
  using Order = Payment::V1::Order;
  using SKU = Payment::V1::SKU;

  /// What shows that an order has been paid.
  enum class Proof {
    /// The client's claim of it, for a store that cannot reach this service.
    Claim,
    /// Only `MarkPaid`.
    StoreNotice,
  };

  /// The catalogue at the start: a consumable, a one-time purchase and a subscription, all sold by Google Play.
  static SKU Gems();
  static SKU NoAds();
  static SKU MonthlyPass();

  PayService(Server& server, AccountService accounts, Proof proof = Proof::Claim);

  void SetCatalogue(std::vector<SKU> skus) const;

  /// An order that the user placed elsewhere.
  Order Place(int64_t userId, const Guid& skuId) const;
  /// The store's notice of a payment. Throws `std::out_of_range` for an unknown order, as `SetStatus` does.
  void MarkPaid(int64_t orderId, std::string storeOrderId) const;
  void SetStatus(int64_t orderId, Payment::V1::OrderStatus status) const;

  /// Oldest first.
  std::vector<Order> OrdersOf(int64_t userId) const;

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace Tavimor::Sandbox
