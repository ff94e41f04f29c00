// The payment feature's set-up, its claims and its queries.
#include "payments/payment.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "core/service/service_core.h"
#include "payments/steps.h"
#include "platform/http/client.h"
#include "platform/runtime/log.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::Features {
namespace {

namespace Errors = Core::Errors;
using Tavimor::Payment::V1::PaymentErrorCodes;

struct CatalogueState {
  bool IsListed = false;
};

constexpr int32_t Code(PaymentErrorCodes code) { return static_cast<int32_t>(code); }

ClaimOrderErrorKind BulkClaimErrorKind(int32_t code) {
  switch (code) {
    case Errors::INVALID_INPUT:
      return ClaimOrderErrorKind::InvalidArguments;
    case Errors::ALREADY_EXISTS:
      return ClaimOrderErrorKind::OrderAlreadyClaimed;
    default:
      return ClaimOrderErrorKind::UnknownError;
  }
}

ClaimOrderErrorKind ClaimErrorKind(int32_t code) {
  switch (code) {
    case Errors::NOT_FOUND:
      return ClaimOrderErrorKind::OrderNotFound;
    case Code(PaymentErrorCodes::OrderClosed):
      return ClaimOrderErrorKind::OrderClosed;
    case Code(PaymentErrorCodes::OrderNotClaimable):
      return ClaimOrderErrorKind::OrderNotClaimable;
    case Code(PaymentErrorCodes::OrderAlreadyClaimed):
      return ClaimOrderErrorKind::OrderAlreadyClaimed;
    default:
      return BulkClaimErrorKind(code);
  }
}

}  // namespace

void MarkConfirmed(std::vector<Payment::ClientOrder>& orders, const OrderCache& cache) {
  const std::vector<Order> waiting = cache.Read();
  for (auto& [order, received] : orders) {
    if (order.Status == OrderStatus::Claimed && !FindOrder(waiting, order.Id)) received = true;
  }
}

Payment::Payment(const std::shared_ptr<Http::Client>& httpClient, bool disableLoadingScreen)
    : Client(httpClient->BaseAddress(), httpClient),
      StateManager(AccountStateManager::Instance().shared_from_this()),
      State{.DisableLoadingScreen = disableLoadingScreen},
      orders_(StateManager->Core->Cache, CacheTag) {
  AddThrottleMethod();
  sign_ins_ = SdkEvents::Instance().LoginResultAction.Subscribe(
      [this](const AccountGenericResult& loginResult) { InitializePayAgent(loginResult.IsOk()); });
}

bool& Payment::isReady() { return Runtime::Current().Get<CatalogueState>().IsListed; }

Ref<Payment::PayAgent> Payment::FindPayAgent() const {
  return _adaptor.AgentHub->GetPayAgent(StateManager->Config->GetDefaultPayTypeKey());
}

Ref<Payment::PayAgent> Payment::GetPayAgent() const {
  Ref<PayAgent> agent = FindPayAgent();
  if (!agent) throw MissingError("PayAgent not found");
  return agent;
}

void Payment::ConfirmOrder(const Order& order) const {
  if (order.Status == OrderStatus::Claimed) orders_.Remove(order.Id);
}

Observable<ClaimOrderResult> Payment::ClaimOrder(int64_t orderId, std::optional<std::string> extra) {
  return Observable<ClaimOrderResult>([self = shared_from_this(), orderId, extra = std::move(extra)](const auto&) {
    return OrUnknownError(self->Claim(orderId, extra));
  });
}

Task<ClaimOrderResult> Payment::Claim(int64_t orderId, std::optional<std::string> extra) {
  Log::Info("[中台]ClaimOrder: orderId:{0} extra:{1}", orderId, extra.value_or(""));
  orders_.RequireUsable();
  const auto reply =
      co_await Core::FromHttpRequest<Errors::ApiException>(ObserveOnMainThread(Client.ClaimAsync({orderId, extra})));
  if (!reply.IsOk()) {
    const Errors::ErrorResponse& refusal = reply.Error->Result();
    ConfirmIfAlreadyClaimed(refusal);
    co_return co_await PaymentErrorResponseExtension::ToObservableClaimOrderErr(reply.Error,
                                                                                ClaimErrorKind(refusal.Error));
  }
  if (!reply.Data.Order) throw FormatError("The reply to the claim holds no order.");

  const Order& order = *reply.Data.Order;
  const std::string storeOrderId = order.Third_party_order_id.value_or("");
  orders_.UpsertOrderInCache(order);  // first, because the store forgets a purchase that is confirmed
  Log::Info("ClaimOrder.result: {}Third_party_order_id:{}", FullTypeName(typeid(order)), storeOrderId);
  GetPayAgent()->callConfirmPaySuccess(storeOrderId);
  co_return ClaimOrderResult::Ok(order);
}

void Payment::ConfirmIfAlreadyClaimed(const Errors::ErrorResponse& refusal) const {
  if (refusal.Error != Code(PaymentErrorCodes::OrderAlreadyClaimed)) return;
  if (const auto* storeOrderId = refusal.Errordetails->Find("Third_party_order_id")) {
    GetPayAgent()->callConfirmPaySuccess(storeOrderId->value_or(""));
  }
}

// Each claim stores its own order. Storing them again at the end would bring back one that was confirmed meanwhile.
Task<std::vector<Order>> Payment::BatchClaimOrders(Claims claims) {
  std::vector<Task<ClaimOrderResult>> running;
  for (const auto& [orderId, extra] : claims) running.push_back(ClaimOrder(orderId, extra).Start());
  std::vector<Order> claimed;
  for (ClaimOrderResult& result : co_await WhenAll(std::move(running))) {
    if (result.IsOk()) claimed.push_back(std::move(result.Data));
  }
  co_return claimed;
}

Observable<Payment::ListOrderResult> Payment::ListOrder() {
  return Observable<ListOrderResult>(
      [self = shared_from_this()](const auto&) { return OrUnknownError(self->ListAndClaimOrders()); });
}

Task<Payment::ListOrderResult> Payment::ListAndClaimOrders() {
  const std::vector<Order> waiting = orders_.Read();
  const std::vector<Order> listed = (co_await ObserveOnMainThread(Client.ListOrderAsync({}))).Orders;

  Claims paid;
  for (const Order& order : listed) {
    if (order.Status == OrderStatus::Paid) paid.emplace_back(order.Id, "");
  }
  const std::vector<Order> claimed = co_await BatchClaimOrders(std::move(paid));

  std::vector<ClientOrder> orders;
  for (const Order& order : listed) {
    const Order* copy = FindOrder(claimed, order.Id);
    orders.push_back({.Order = copy ? *copy : order,
                      .Received = order.Status == OrderStatus::Claimed && !FindOrder(waiting, order.Id)});
  }
  MarkConfirmed(orders, orders_);
  co_return ListOrderResult::Ok(std::move(orders));
}

Observable<ListUnclaimedOrderResult> Payment::ListUnclaimedOrder() {
  return Observable<ListUnclaimedOrderResult>(
      [self = shared_from_this()](const auto&) { return OrUnknownError(self->ListUnshipped()); });
}

Task<ListUnclaimedOrderResult> Payment::ListUnshipped() {
  std::vector<Order> orders = (co_await ObserveOnMainThread(Client.ListUnshippedOrdersAsync())).Orders;
  orders_.UpsertOrdersInCache(orders);
  co_return ListUnclaimedOrderResult::Ok(std::move(orders));
}

Task<ClaimUnShippedOrdersResult> Payment::ClaimUnShippedOrders() {
  ClaimUnShippedOrdersResult result = co_await OrUnknownError(ClaimUnshipped());
  if (result.IsOk()) co_return result;

  auto& failure = result.Error;
  if (const auto* refusal = ErrorAs<Errors::ApiException>(failure.Exception)) {
    failure.Error = BulkClaimErrorKind(refusal->Result().Error);
  }
  if (failure.Error == ClaimOrderErrorKind::UnknownError) Log::Error(Describe(failure.Exception));
  co_return result;
}

Task<ClaimUnShippedOrdersResult> Payment::ClaimUnshipped() {
  orders_.RequireUsable();
  std::vector<Order> orders = (co_await ObserveOnMainThread(Client.ClaimUnshippedOrdersAsync())).Orders;
  orders_.UpsertOrdersInCache(orders);
  co_return ClaimUnShippedOrdersResult::Ok(std::move(orders));
}

Observable<QueryOrderResult> Payment::QueryOrder(int64_t orderId) {
  return Observable<QueryOrderResult>(
      [self = shared_from_this(), orderId](const auto&) { return OrUnknownError(self->Query(orderId)); });
}

Task<QueryOrderResult> Payment::Query(int64_t orderId) {
  co_return QueryOrderResult::Ok((co_await ObserveOnMainThread(Client.QueryOrderAsync({orderId}))).Order);
}

}  // namespace Tavimor::Services::Accounts::Features
