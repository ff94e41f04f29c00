/*
 * Sells from a catalogue and keeps the orders in memory, behind the "/v1/Pay/" routes. `Serve`
 * finds the user, takes the lock and calls a member of `State` with the player's id. An order
 * begins as `Placed` in `Purchase`, may become `Paid` through `MarkPaid`, and ends as `Claimed` in
 * `Claim`, where `Proof` decides whether an unpaid order will do. The public methods of
 * `PayService` work on the same state under the same lock.
 */
#include "backend/pay_service.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "backend/json_endpoint.h"
#include "payments/item_config.h"

namespace Tavimor::Sandbox {
namespace {

using namespace Payment::V1;
namespace Errors = Services::Core::Errors;

// 9007199254740993, the first whole number that a double cannot hold: a client that reads ids as
// doubles would get ...992 and ask for an order that does not exist.
constexpr int64_t kFirstOrderId = (int64_t{1} << 53) + 1;
constexpr int32_t kMaxQuantity = 99;
constexpr const char* kCurrency = "CNY";
constexpr Json::Options kWireFormat{.Int64AsString = true};

// The price is kept in hundredths: 6 yuan gives a `Price` of 600 and a `Loc_price` of "CNY 6".
// `Item_config` is itself a JSON text, which `Purchase` copies into the order's payload.
SKU MakeSku(std::string_view id, SKUType type, const std::string& name, int32_t yuan, const std::string& prop) {
  return {.Id = Guid::Parse(id),
          .Type = type,
          .Name = name,
          .Desc = name + " for the sample game",
          .Price = yuan * 100,
          .Loc_price = std::string(kCurrency) + " " + std::to_string(yuan),
          .Item_config = Json::Write(Services::Accounts::Features::GenericItemConfig{"store." + prop, prop}),
          .Pay_type = PayType::GooglePlay};
}

}  // namespace

class PayService::State : public std::enable_shared_from_this<State> {
 public:
  State(AccountService accounts, Proof proof) : accounts_(std::move(accounts)), proof_(proof) {}

  void Mount(Server& server) {
    Serve(server, "ListSKU", &State::ListSku);
    Serve(server, "ListOrder", &State::ListOrders);
    Serve(server, "ListUnshippedOrders", &State::ListUnshipped);
    Serve(server, "ClaimUnshippedOrders", &State::ClaimUnshipped);
    Serve(server, "Purchase", &State::Purchase);
    Serve(server, "QueryOrder", &State::Query);
    Serve(server, "Claim", &State::Claim);
  }

  // The caller must hold `Mutex`, as `Serve` and `Place` do. The checks come before the first
  // change, so a refused purchase leaves no order behind.
  PurchaseReply Purchase(const PurchaseRequest& request, int64_t player) {
    Require(request.Qty >= 1 && request.Qty <= kMaxQuantity, Errors::INVALID_INPUT);
    const auto sku = std::ranges::find(Catalogue, request.Sku_id, &SKU::Id);
    Require(sku != Catalogue.end(), Errors::NOT_FOUND);
    // Only a paid or claimed order counts as owning, so an order that is still `Placed` does not
    // stop a second purchase of a one-time item.
    Require(sku->Type != SKUType::OneTime || !Owns(player, sku->Id), Errors::ALREADY_EXISTS);

    // Orders are never removed, so their number gives the next free id: with two orders present
    // the third gets `kFirstOrderId` + 2. Erasing an order would make ids repeat.
    const int64_t id = kFirstOrderId + std::ssize(Orders);
    // Name, price and payload are copied from the catalogue, so a later `SetCatalogue` leaves
    // existing orders as they are. Two packs at 600 are charged 1200.
    Orders[id] = {.Id = id,
                  .Created_at = DateTime(std::chrono::system_clock::now()),
                  .Sku_id = sku->Id,
                  .Sku_name = sku->Name,
                  .Sku_type = sku->Type,
                  .Player_id = player,
                  .Currency = kCurrency,
                  .Charged = sku->Price * request.Qty,
                  .Status = OrderStatus::Placed,
                  .Payload = sku->Item_config};
    return {{Orders[id]}};
  }

  ListOrderReply ListOrders(const ListOrderRequest&, int64_t player) {
    ListOrderReply reply;
    // The map is sorted by id and ids grow with each purchase, which gives the oldest order first.
    for (const auto& [id, order] : Orders) {
      if (order.Player_id == player) reply.Orders.push_back(order);
    }
    return reply;
  }

  // Guards `Catalogue` and `Orders`. The members of this class expect it to be held and do not
  // take it themselves; since they call each other and the mutex is not recursive, locking inside
  // one would deadlock.
  std::mutex Mutex;
  std::vector<SKU> Catalogue{Gems(), NoAds(), MonthlyPass()};
  std::map<int64_t, Order> Orders;

 private:
  template <typename Answer, typename Body>
  void Serve(Server& server, const std::string& name, Answer (State::*endpoint)(const Body&, int64_t player)) {
    // The shared pointer keeps the orders alive for as long as the route. The user is looked up
    // before the lock is taken, and a request without a known user is refused with status 401.
    server.On("/v1/Pay/" + name, [self = shared_from_this(), endpoint](const Request& request) {
      return AnswerJson<Body>(request, kWireFormat, [&](const Body& body) {
        const std::optional<int64_t> user = self->accounts_.UserOf(request);
        if (!user) throw Refusal(PaymentErrorCodes::PurchaseNeedLogin, {}, 401);
        const std::lock_guard lock(self->Mutex);
        return (*self.*endpoint)(body, AccountService::PlayerOf(*user));
      });
    });
  }

  bool Owns(int64_t player, const Guid& skuId) {
    return std::ranges::any_of(ListOrders({}, player).Orders, [&](const Order& order) {
      return order.Sku_id == skuId && (order.Status == OrderStatus::Paid || order.Status == OrderStatus::Claimed);
    });
  }

  Order& OrderOf(int64_t player, int64_t id) {
    // Another player's order gets the same answer as an unknown id, so a client cannot learn that
    // it exists.
    Require(Orders.contains(id) && Orders.at(id).Player_id == player, Errors::NOT_FOUND);
    return Orders.at(id);
  }

  ListSKUReply ListSku(const ListSKURequest&, int64_t) { return {Catalogue}; }

  QueryOrderReply Query(const QueryOrderRequest& request, int64_t player) {
    return {{OrderOf(player, request.Order_id)}};
  }

  // A claimed order is refused first, with the store's order id in the details, so that a client
  // can tell a repeated claim from a closed order. `New` and `Placed` orders pass only under
  // `Proof::Claim`; under `Proof::StoreNotice` they stay unclaimable until `MarkPaid`. `Paid`
  // orders pass under both.
  ClaimReply Claim(const ClaimRequest& request, int64_t player) {
    Order& order = OrderOf(player, request.Order_id);
    if (order.Status == OrderStatus::Claimed) {
      throw Refusal(PaymentErrorCodes::OrderAlreadyClaimed, {{"Third_party_order_id", order.Third_party_order_id}});
    }
    const bool isOpen = order.Status == OrderStatus::New || order.Status == OrderStatus::Placed;
    Require(isOpen || order.Status == OrderStatus::Paid, PaymentErrorCodes::OrderClosed);
    Require(!isOpen || proof_ == Proof::Claim, PaymentErrorCodes::OrderNotClaimable);
    order.Status = OrderStatus::Claimed;
    return {{order}};
  }

  ListOrderReply ListUnshipped(const ListOrderRequest& request, int64_t player) {
    ListOrderReply reply = ListOrders(request, player);
    std::erase_if(reply.Orders, [](const Order& order) { return order.Status != OrderStatus::Paid; });
    return reply;
  }

  ListOrderReply ClaimUnshipped(const ListOrderRequest& request, int64_t player) {
    ListOrderReply reply = ListUnshipped(request, player);
    // `reply` holds copies, so `Claim` changes the stored order and its answer replaces the copy.
    // None is refused, for the list holds only `Paid` orders and the lock is held throughout.
    for (Order& order : reply.Orders) order = *Claim({order.Id}, player).Order;
    return reply;
  }

  const AccountService accounts_;
  const Proof proof_;
};

SKU PayService::Gems() {
  return MakeSku("5a000000-0000-4000-8000-000000000001", SKUType::Consumable, "60 Gems", 6, "gems");
}

SKU PayService::NoAds() {
  return MakeSku("5a000000-0000-4000-8000-000000000002", SKUType::OneTime, "No Ads", 18, "no_ads");
}

SKU PayService::MonthlyPass() {
  return MakeSku("5a000000-0000-4000-8000-000000000003", SKUType::Subscription, "Monthly Pass", 30, "pass");
}

PayService::PayService(Server& server, AccountService accounts, Proof proof)
    : state_(std::make_shared<State>(std::move(accounts), proof)) {
  state_->Mount(server);
}

void PayService::SetCatalogue(std::vector<SKU> skus) const {
  const std::lock_guard lock(state_->Mutex);
  state_->Catalogue = std::move(skus);
}

Order PayService::Place(int64_t userId, const Guid& skuId) const {
  const std::lock_guard lock(state_->Mutex);
  // Takes the same path as a client's purchase of one item, so an unknown SKU or an owned one-time
  // item is refused here too.
  return *state_->Purchase({skuId, 1}, AccountService::PlayerOf(userId)).Order;
}

void PayService::MarkPaid(int64_t orderId, std::string storeOrderId) const {
  const std::lock_guard lock(state_->Mutex);
  Order& order = state_->Orders.at(orderId);
  // Stored even if the order is already claimed, so that a later repeated claim can report it.
  order.Third_party_order_id = std::move(storeOrderId);
  if (order.Status != OrderStatus::Claimed) order.Status = OrderStatus::Paid;  // a notice may come after the claim
}

void PayService::SetStatus(int64_t orderId, OrderStatus status) const {
  const std::lock_guard lock(state_->Mutex);
  // Sets the status whatever it was before, without the rules that `Claim` and `MarkPaid` keep.
  state_->Orders.at(orderId).Status = status;
}

std::vector<Order> PayService::OrdersOf(int64_t userId) const {
  const std::lock_guard lock(state_->Mutex);
  return state_->ListOrders({}, AccountService::PlayerOf(userId)).Orders;
}

}  // namespace Tavimor::Sandbox
