#pragma once

#include <functional>
#include <string_view>

#include "base/json/json.h"
#include "payments/order_cache.h"

namespace Features {

/// Applies claimed orders through a transaction of the game, and keeps its own list of those under way. It confirms
/// nothing: the game still calls `Payment::ConfirmOrder`. Main thread only, and only after the account SDK's bootstrap.
class Prop {
 public:
  using Order = Tavimor::Payment::V1::Order;
  using Completion = std::function<void()>;

  static constexpr std::string_view CacheTag = "";

  Prop();

  /// Hands the payload of a claimed order to `transaction`, and lists the order until that calls its completion. Any
  /// other order is only logged. A payload that is no `T` throws, with the order listed.
  template <typename T>
  void Receive(const Order& order, const std::function<void(T payload, Completion done)>& transaction) const {
    if (Completion done = Begin(order))
      transaction(Tavimor::Json::Read<T>(order.Payload.value_or("")), std::move(done));
  }

 private:
  /// Empty for an order that is not claimed.
  Completion Begin(const Order& order) const;

  Tavimor::Services::Accounts::Features::OrderCache orders_;
};

}  // namespace Features
