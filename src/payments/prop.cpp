#include "payments/prop.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "core/service/service_core.h"
#include "platform/runtime/log.h"

namespace Features {

Prop::Prop() : orders_(Tavimor::Services::Accounts::AccountStateManager::Instance().Core->Cache, CacheTag) {}

Prop::Completion Prop::Begin(const Order& order) const {
  if (order.Status != Tavimor::Payment::V1::OrderStatus::Claimed) {
    Tavimor::Log::Info("Receive: {} {}", order.Id, Tavimor::EnumName(order.Status));
    return nullptr;
  }
  orders_.UpsertOrderInCache(order);
  return [orders = orders_, id = order.Id] { orders.Remove(id); };
}

}  // namespace Features
