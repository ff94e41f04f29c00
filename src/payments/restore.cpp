// The payment feature's restore: the service's orders, squared with the store's history.
#include <algorithm>
#include <array>

#include "accounts/sdk/state/account_state_manager.h"
#include "base/json/json.h"
#include "core/libs/sdk_cache.h"
#include "core/service/service_core.h"
#include "payments/payment.h"
#include "payments/steps.h"
#include "platform/runtime/log.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::Features {
namespace {

using ViviRor::Agent::BasePayAgent;
using ClientOrder = Payment::ClientOrder;
using LegacyOrder = Payment::LegacyOrder;
using LegacyOrders = std::vector<LegacyOrder>;

// How long `History` waits for the store before it goes on with an empty list.
constexpr Duration kHistoryLimit = 40s;

// A missing id and an empty one both come out as "", so callers need only one test.
std::string OrderIdOf(const LegacyOrder& native) { return native.OrderId.value_or(""); }
std::string StoreIdOf(const LegacyOrder& native) { return native.ThirdPartyOrderId.value_or(""); }
DateTime CreationOf(const ClientOrder& order) { return order.Order.Created_at; }
bool HasToken(const LegacyOrder& native) { return !native.PurchaseToken.value_or("").empty(); }
// Compares text, and an absent id equals no text: order 17 is matched by "17", but not by "017".
bool IsPaymentOf(const LegacyOrder& native, const Order& order) { return native.OrderId == std::to_string(order.Id); }

/// Whether the purchase's store id is among `ids`. A purchase without one matches nothing, not even another without.
template <typename Ids>
bool HasStoreIdIn(const LegacyOrder& native, const Ids& ids) {
  // `ids` may hold strings or optional strings. An empty optional equals no id, so an order
  // without a store id finds no purchase.
  const std::string id = StoreIdOf(native);
  return !id.empty() && std::ranges::find(ids, id) != std::ranges::end(ids);
}

/// Items with equal keys keep their order.
template <typename Item, typename Key>
void SortDescending(std::vector<Item>& items, Key (*keyOf)(const Item&)) {
  // A multimap puts a new item behind those with an equal key, which is what keeps their order.
  // The key is computed before the item is moved into the map, since `std::move` by itself moves
  // nothing. String keys compare as text, so "9" comes before "10", and "" comes last.
  std::multimap<Key, Item, std::greater<>> sorted;
  for (Item& item : items) sorted.emplace(keyOf(item), std::move(item));
  items.clear();
  for (auto& [key, item] : sorted) items.push_back(std::move(item));
}

LegacyOrder ToLegacyOrder(const ParamPay& purchase) {
  return {.ProductId = purchase.productId,
          .ThirdPartyOrderId = purchase.channelOrderId,
          .PurchaseToken = purchase.purchaseToken,
          .OrderId = purchase.orderId,
          .Created_at = purchase.dateTimeOffset,
          .Extra = purchase.extra};
}

/// Confirms the purchases of claimed orders. Those of another player's orders are confirmed too, and kept by the agent.
void SubjoinConfirm(BasePayAgent& agent, const LegacyOrders& nativeOrders, const std::vector<Order>& orders) {
  LegacyOrders foreign;
  for (const LegacyOrder& native : nativeOrders) {
    // Without an order id nothing here ties the purchase to an order, so it is neither confirmed
    // nor saved.
    if (OrderIdOf(native).empty()) {
      Log::Info("old order ! native order id :{}", StoreIdOf(native));
      Log::Info(" native order can not link tavimor  :");
      continue;
    }
    // With order 5 claimed and order 6 placed, purchases for 5, 6 and 7 fare differently: 5 is
    // confirmed, 7 is unknown and so both confirmed and saved, and 6 is left alone, because
    // `IAPOrdersPatch` has yet to claim it.
    const auto order = std::ranges::find_if(orders, [&](const Order& each) { return IsPaymentOf(native, each); });
    if (order == orders.end()) foreign.push_back(native);
    if (order == orders.end() || order->Status == OrderStatus::Claimed) agent.callConfirmPaySuccess(StoreIdOf(native));
  }
  if (!foreign.empty()) agent.callSaveOrder2KeyChain(foreign);
}

/// Consumes the purchases that claimed orders name, and takes them off the list.
void SubjoinConseme(BasePayAgent& agent, LegacyOrders& nativeOrders, const std::vector<Order>& orders) {
  for (const Order& order : orders) {
    if (order.Status != OrderStatus::Claimed) continue;
    // A list of one lets `HasStoreIdIn` do the comparing, with its rule that an empty id matches
    // nothing.
    const std::array named{order.Third_party_order_id};
    const auto native = std::ranges::find_if(nativeOrders, [&](const auto& each) { return HasStoreIdIn(each, named); });
    if (native == nativeOrders.end()) continue;
    agent.callConsumeChannelOrder(StoreIdOf(*native));
    Log::Info("Remove Old Order{}", StoreIdOf(*native));
    // Has to come last, since erasing invalidates `native`. A claimed order takes at most one
    // purchase off the list.
    nativeOrders.erase(native);
  }
}

// Keeps a purchase only if its store id is not among `knownIds` and it carries no order id of its
// own.
LegacyOrders WithoutAnyOrder(const LegacyOrders& history, const std::vector<std::string>& knownIds) {
  LegacyOrders kept;
  for (const LegacyOrder& native : history) {
    if (HasStoreIdIn(native, knownIds)) continue;
    if (OrderIdOf(native).empty()) {
      kept.push_back(native);
    } else {
      Log::Info("非该霁岑账号下的新订单，已将其过滤 orderid: {}", OrderIdOf(native));
    }
  }
  return kept;
}

/// Adds to the device's record of the old purchases that some account has bound to an order, and gives that record.
std::vector<std::string> RecordBound(const Core::Libs::SdkCache& cache, const LegacyOrders& history,
                                     const std::vector<std::string>& knownIds) {
  Log::Info("Filter Bind Legacy Orders Start");
  auto bound = cache.GetObject<std::vector<std::string>>(Payment::CacheTagLegacy);
  for (const LegacyOrder& native : history) {
    // What gets recorded has no order id, is named by an order in `knownIds`, and is not in the
    // record yet. `bound` grows during the loop, so a purchase listed twice is added once.
    if (!OrderIdOf(native).empty() || !HasStoreIdIn(native, knownIds) || HasStoreIdIn(native, bound)) continue;
    Log::Info("Find A Bind Order Need To Cache, ThirdPartyOrderId: {}", StoreIdOf(native));
    bound.push_back(StoreIdOf(native));
  }
  cache.SaveObject(Payment::CacheTagLegacy, bound);
  return bound;
}

// `WithoutAnyOrder` has already removed what the current orders name, so this takes off what
// earlier restores recorded, such as purchases bound by another account.
void DropBound(LegacyOrders& legacyOrders, const std::vector<std::string>& bound) {
  std::erase_if(legacyOrders, [&](const LegacyOrder& native) {
    if (!HasStoreIdIn(native, bound)) return false;
    Log::Info("Find A Already Bind Order, ThirdPartyOrderId: {} Filed", StoreIdOf(native));
    return true;
  });
}

std::vector<Order> OrdersOf(const std::vector<ClientOrder>& clientOrders) {
  std::vector<Order> orders;
  for (const ClientOrder& each : clientOrders) orders.push_back(each.Order);
  return orders;
}

void ReplaceWithClaimed(std::vector<ClientOrder>& orders, const std::vector<Order>& claimed) {
  Log::Info("restoredIAPOrders count: {0}", claimed.size());
  // The removal comes first: once appended, the claimed orders would match their own ids and be
  // removed too. Appending breaks the order by creation time, which `FilterOrders` restores.
  std::erase_if(orders, [&](const ClientOrder& each) { return FindOrder(claimed, each.Order.Id) != nullptr; });
  for (const Order& order : claimed) orders.push_back({.Order = order, .Received = false});
}

}  // namespace

Observable<Payment::RestoredOrderResult> Payment::RestoreOrders() {
  return Observable<RestoredOrderResult>(
      [self = shared_from_this()](CancellationToken token) { return self->Restore(std::move(token)); });
}

Task<Payment::RestoredOrderResult> Payment::Restore(CancellationToken token) {
  // The user id is read before the first wait, so a change of account during the waits does not
  // alter whose history is asked for.
  Task<LegacyOrders> fetching = History(StateManager->State->User.Id);
  ListOrderResult listing = co_await Step(ListOrder().Start(), token);
  LegacyOrders history = co_await Step(std::move(fetching), token);
  // Looked at only once the history is in. If the store answered, `History` has remembered it, and
  // a repeated restore need not ask again.
  if (!listing.IsOk()) co_return RestoredOrderResult::Err(listing.Error);

  std::vector<ClientOrder>& orders = listing.Data;
  SortDescending(orders, CreationOf);
  SortDescending(history, OrderIdOf);

  LegacyOrders withToken;
  // Only purchases with a token take part in claiming. They are copied, because `FilterOrders`
  // needs the whole history later.
  std::ranges::copy_if(history, std::back_inserter(withToken), HasToken);
  Log::Info("ordersWithPurchaseToken.Count: {0}", withToken.size());
  if (withToken.empty()) {
    Log::Info("[中台] 未过滤 LegacyOrders count: {0}", history.size());
  } else {
    ReplaceWithClaimed(orders, co_await IAPOrdersPatch(std::move(withToken), OrdersOf(orders)));
  }

  // Placed after the last wait, so that confirmations made during any of the waits are seen.
  MarkConfirmed(orders, orders_);
  RestoreOrdersResult restored = FilterOrders({std::move(orders), std::move(history)});
  Log::Info("LegacyOrders count: {0}", restored.LegacyOrders.size());
  co_return RestoredOrderResult::Ok(std::move(restored));
}

// Empty when the store does not answer; that is not remembered, so the next restore asks again.
Task<LegacyOrders> Payment::History(int64_t userId) {
  if (State.LegacyOrdersCache.contains(userId)) co_return State.LegacyOrdersCache.at(userId);
  LegacyOrders history;
  try {
    const std::vector<ParamPay> purchases = co_await ObserveOnMainThread(
        Timeout(kHistoryLimit, _adaptor.AgentHub->Pay()->callGetHistoryOrders(std::to_string(userId))));
    Log::Info("[中台] 获取原生订单信息成功！数量：{0}", purchases.size());
    std::ranges::transform(purchases, std::back_inserter(history), ToLegacyOrder);
    // Reached only when the store has answered, so an empty answer is remembered too.
    // `try_emplace` leaves alone an entry that another call made during the wait.
    State.LegacyOrdersCache.try_emplace(userId, history);
  } catch (const TimeoutError&) {
    Log::Info("[中台] 获取原生订单信息超时！");
  } catch (const std::exception& error) {
    Log::Error(Describe(error));
  }
  co_return history;
}

// Not a coroutine: the agent calls and the pairing are done when it returns, and only the claims
// are left to wait for. Both lists are its own, so a purchase consumed here stays in the caller's
// history.
Task<std::vector<Order>> Payment::IAPOrdersPatch(LegacyOrders nativeOrders, std::vector<Order> orders) {
  Log::Info("RestoreOrders: IAPOrdersPatch.BatchClaimOrders");
  const Ref<PayAgent> agent = GetPayAgent();
  // Confirming goes first, because `SubjoinConseme` takes purchases of claimed orders off the
  // list, and those would then go unconfirmed.
  SubjoinConfirm(*agent, nativeOrders, orders);
  SubjoinConseme(*agent, nativeOrders, orders);

  Claims paid;
  for (const Order& order : orders) {
    // With orders 5 claimed, 6 and 7 placed, and purchases for 5 and 6, only 6 is claimed: 5 is
    // settled, and 7 has no purchase to show.
    if (order.Status != OrderStatus::Placed) continue;
    const auto native = std::ranges::find_if(nativeOrders, [&](const auto& each) { return IsPaymentOf(each, order); });
    if (native != nativeOrders.end()) paid.emplace_back(order.Id, native->Extra);
  }
  return BatchClaimOrders(std::move(paid));
}

Payment::RestoreOrdersResult Payment::FilterOrders(RestoreOrdersResult found) const {
  // Sorted again, since `ReplaceWithClaimed` may have put orders at the end.
  SortDescending(found.Orders, CreationOf);
  if (!CheckIfFilterLegacyOrders()) return found;

  std::vector<std::string> knownIds;
  // An order without a store id adds "", which does no harm, as `HasStoreIdIn` never looks for an
  // empty id.
  for (const ClientOrder& each : found.Orders) knownIds.push_back(each.Order.Third_party_order_id.value_or(""));
  LegacyOrders kept = WithoutAnyOrder(found.LegacyOrders, knownIds);
  // The record is made from the full history, not from `kept`, which has already lost the very
  // purchases that are to be recorded.
  if (IsNeedFilterBindLegacyOrders())
    DropBound(kept, RecordBound(*StateManager->Core->Cache, found.LegacyOrders, knownIds));
  found.LegacyOrders = std::move(kept);
  return found;
}

// `ShangYou` filters by the current orders alone. The stores of `IsNeedFilterBindLegacyOrders`
// also use the device's record, and for other stores the history is passed on unfiltered.
bool Payment::CheckIfFilterLegacyOrders() const {
  return IsNeedFilterBindLegacyOrders() || GetPayAgent()->agentConfig->universalType == UniversalSdkType::ShangYou;
}

bool Payment::IsNeedFilterBindLegacyOrders() const {
  const UniversalSdkType store = GetPayAgent()->agentConfig->universalType;
  return store == UniversalSdkType::Apple || store == UniversalSdkType::GooglePlay ||
         store == UniversalSdkType::GlobalAggregation;
}

}  // namespace Tavimor::Services::Accounts::Features
