#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "payments/client/models.h"

namespace Tavimor::Services::Core::Libs {
class SdkCache;
}

namespace Tavimor::Services::Accounts::Features {

/// A stored list of orders whose goods are still to be applied, shared by all accounts on the device. Each change is
/// durable when it returns. Over a damaged entry every operation throws, and leaves the entry as it is. Main thread
/// only.
class OrderCache {
 public:
  using Order = Tavimor::Payment::V1::Order;

  OrderCache(std::shared_ptr<Core::Libs::SdkCache> cache, std::string_view tag) : cache_(std::move(cache)), tag_(tag) {}

  std::vector<Order> Read() const;
  /// An order that is stored under the same id stays as it is.
  void UpsertOrderInCache(const Order& order) const { UpsertOrdersInCache({order}); }
  /// In one write, so that a process that dies keeps all of them or none.
  void UpsertOrdersInCache(const std::vector<Order>& added) const;
  void Remove(int64_t orderId) const;
  /// Throws if the entry is damaged or the disk takes no write. The service grants an order only once, so call it
  /// before a claim: none is to be sent while its answer could not be stored.
  void RequireUsable() const;

 private:
  std::shared_ptr<Core::Libs::SdkCache> cache_;
  std::string tag_;
};

/// Null when no order has this id.
const OrderCache::Order* FindOrder(const std::vector<OrderCache::Order>& orders, int64_t id);

}  // namespace Tavimor::Services::Accounts::Features
