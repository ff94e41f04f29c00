#include "payments/order_cache.h"

#include <algorithm>

#include "base/json/json.h"
#include "core/libs/sdk_cache.h"
#include "platform/runtime/log.h"

namespace Tavimor::Services::Accounts::Features {

auto OrderCache::Read() const -> std::vector<Order> { return cache_->GetObject<std::vector<Order>>(tag_); }

void OrderCache::UpsertOrdersInCache(const std::vector<Order>& added) const {
  if (added.empty()) return;
  const auto log = [&](std::string_view step) {
    for (const Order& order : added) Log::Info("{}{}", step, order.Id);
  };
  log("UpsertOrderInCache: ");
  std::vector<Order> orders = Read();
  log("UpsertOrderInCache.GetOriginOrders: ");
  for (const Order& order : added) {
    if (!FindOrder(orders, order.Id)) orders.push_back(order);
  }
  cache_->SaveObject(tag_, orders);
  log("UpsertOrderInCache.SaveObject: ");
}

void OrderCache::Remove(int64_t orderId) const {
  std::vector<Order> orders = Read();
  std::erase_if(orders, [&](const Order& order) { return order.Id == orderId; });
  cache_->SaveObject(tag_, orders);
}

void OrderCache::RequireUsable() const { cache_->SaveObject(tag_, Read()); }

const OrderCache::Order* FindOrder(const std::vector<OrderCache::Order>& orders, int64_t id) {
  const auto found = std::ranges::find(orders, id, &OrderCache::Order::Id);
  return found == orders.end() ? nullptr : &*found;
}

}  // namespace Tavimor::Services::Accounts::Features
