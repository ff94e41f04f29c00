#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/service/agent_adaptor.h"
#include "payments/client/pay_client.h"
#include "payments/item_config.h"
#include "payments/order_cache.h"
#include "payments/results.h"
#include "sdkkit/agent/pay_agents.h"

namespace Tavimor::Services::Accounts::Sdk {
class AccountStateManager;
}

namespace Tavimor::Services::Accounts::Features {

/// Binds the payment service to the channel's pay agent: the catalogue, purchases, claims and restores. Hold it by
/// `shared_ptr`, and make it after the account SDK's bootstrap. Main thread only; its results arrive there too.
///
/// A claimed order is stored before anyone hears of it, and is listed as not received until the game has applied its
/// goods and called `ConfirmOrder`. Dropping a subscription never loses one: a claim that has been sent runs to its
/// end.
class Payment : public std::enable_shared_from_this<Payment> {
 public:
  struct ClientOrder {
    Features::Order Order;
    /// Claimed, and not waiting on this device. A claimed order that is not received is the game's to deliver.
    bool Received = false;
  };

  /// A purchase in the store's history. Its `OrderId` is empty if it was made without an order of the service.
  using LegacyOrder = ViviRor::Agent::BasePayAgent::CacheOrderInfo;

  struct RestoreOrdersResult {
    /// Newest first.
    std::vector<ClientOrder> Orders;
    std::vector<LegacyOrder> LegacyOrders;
  };

  using ListOrderResult = Result<std::vector<ClientOrder>, Failure<ListOrderErrorKind>>;
  using RestoredOrderResult = Result<RestoreOrdersResult, Failure<ListOrderErrorKind>>;

  /// The cache entries of the claimed orders, and of the store's order ids that were seen bound to an order.
  static constexpr std::string_view CacheTag = "Orders";
  static constexpr std::string_view CacheTagLegacy = "LegacyOrders";

  /// From now on every successful sign-in lists the catalogue.
  Payment(const std::shared_ptr<Http::Client>& httpClient, bool disableLoadingScreen);
  Payment(const Payment&) = delete;
  Payment& operator=(const Payment&) = delete;

  /// The catalogue with the store's prices, installed into the pay agent. Calls during a listing share its result; more
  /// than three others in a second are refused for a while. A listing starts in the frame after its first subscriber,
  /// so all the callers of one frame share it, and it stops, store included, once every subscriber has let go.
  Observable<ListSkuResult> ListSku();
  /// The catalogue as the service has it, and nothing more.
  Observable<ListSkuResult> ListSkuInitPayment();

  /// Buys, pays and claims; the first form first asks whether the player may spend `price` (in hundredths). The player
  /// may take any time to pay, and the caller starts no other purchase meanwhile. A broken set-up, an order that was
  /// withdrawn and claims without a final answer (`QueryOrderRetryError`) are errors; all else is a result.
  Observable<PurchaseResult> Purchase(Guid skuId, int32_t quantity, double price);
  Observable<PurchaseResult> Purchase(Guid skuId, int32_t quantity);
  /// Called with the order of each successful purchase, before its result.
  std::function<void(const Order&)> OnPurchaseResolved;

  /// The game has applied the goods. Does nothing unless the order is `Claimed`.
  void ConfirmOrder(const Order& order) const;

  // These five end with a result, never with an error.

  /// Takes delivery of one order, stores it, and tells the store.
  Observable<ClaimOrderResult> ClaimOrder(int64_t orderId, std::optional<std::string> extra);
  /// The player's orders, of which it claims those that are paid.
  Observable<ListOrderResult> ListOrder();
  Observable<ListUnclaimedOrderResult> ListUnclaimedOrder();
  Observable<QueryOrderResult> QueryOrder(int64_t orderId);
  Task<ClaimUnShippedOrdersResult> ClaimUnShippedOrders();

  /// As `ListOrder`, and squares the orders with the store's history: it claims what was paid unbeknown to the service,
  /// settles what was delivered, and gives the purchases that no order accounts for.
  Observable<RestoredOrderResult> RestoreOrders();

 private:
  using PayAgent = ViviRor::Agent::BasePayAgent;
  using StorePrices = PayAgent::IResult<std::vector<PayAgent::MetaProductInfo>>;
  using PrePayOutcome = Result<std::optional<std::string>, Failure<PurchaseErrorKind>>;
  /// An order's id, and the extra text of its claim.
  using Claims = std::vector<std::pair<int64_t, std::optional<std::string>>>;

  struct PaymentState {
    bool DisableLoadingScreen = false;
    /// The store's history by user id, fetched once.
    std::map<int64_t, std::vector<LegacyOrder>> LegacyOrdersCache;
  };

  struct Listing;

  /// Whether a listing has ended in this process, with any result.
  static bool& isReady();
  /// The agent of the distro's default pay type. The first gives an empty reference without one, the second throws.
  Ref<PayAgent> FindPayAgent() const;
  Ref<PayAgent> GetPayAgent() const;

  // catalogue.cpp
  static void AddThrottleMethod();
  void InitializePayAgent(bool signedIn);
  Task<ListSkuResult> FetchCatalogue();
  Task<ListSkuResult> Join(std::shared_ptr<Listing> listing, CancellationToken token);
  Task<ListSkuResult> ListAndInstall(CancellationToken token);
  Task<bool> EnsurePaymentModuleReady(CancellationToken token);
  Task<StorePrices> InstallSkuListForNativeClient(const std::vector<SKU>& skus, const CancellationToken& dropped);

  // purchase.cpp
  Task<PurchaseResult> PurchaseIfAllowed(Guid skuId, int32_t quantity, double price, CancellationToken token);
  Task<PurchaseResult> PurchaseAndCloseLoading(Guid skuId, int32_t quantity, CancellationToken token);
  Task<PurchaseResult> RunPurchase(Guid skuId, int32_t quantity, CancellationToken token);
  Task<PrePayOutcome> PreparePayExtraInfo(Guid skuId, CancellationToken token);
  void ShowLoadingOrOfflineNotice() const;
  Task<NativePurchaseResult> Pay(Tavimor::Payment::V1::PurchaseRequest request, CancellationToken token);
  Task<PurchaseResult> CreateOrder(Tavimor::Payment::V1::PurchaseRequest request);
  Task<NativePurchaseResult> CallNativePurchase(Order order, CancellationToken token);
  Task<PurchaseResult> ClaimWithRetries(int64_t orderId, std::optional<std::string> extra, CancellationToken token);
  void HandOver(const Order& order) const;

  // payment.cpp
  Task<ClaimOrderResult> Claim(int64_t orderId, std::optional<std::string> extra);
  void ConfirmIfAlreadyClaimed(const Core::Errors::ErrorResponse& refusal) const;
  Task<std::vector<Order>> BatchClaimOrders(Claims claims);
  Task<ListOrderResult> ListAndClaimOrders();
  Task<ListUnclaimedOrderResult> ListUnshipped();
  Task<ClaimUnShippedOrdersResult> ClaimUnshipped();
  Task<QueryOrderResult> Query(int64_t orderId);

  // restore.cpp
  Task<RestoredOrderResult> Restore(CancellationToken token);
  Task<std::vector<LegacyOrder>> History(int64_t userId);
  Task<std::vector<Order>> IAPOrdersPatch(std::vector<LegacyOrder> nativeOrders, std::vector<Order> orders);
  RestoreOrdersResult FilterOrders(RestoreOrdersResult found) const;
  bool CheckIfFilterLegacyOrders() const;
  bool IsNeedFilterBindLegacyOrders() const;

  Tavimor::Payment::V1::PayClient Client;
  std::shared_ptr<AccountStateManager> StateManager;
  Core::AgentAdaptor _adaptor;
  PaymentState State;
  OrderCache orders_;
  /// The listing that further callers join; null when none is in flight.
  std::shared_ptr<Listing> waitObservable;
  /// Ends the running fetch of the store's prices.
  CancellationSource LastWaitMetaInfo;
  Subscription sign_ins_;
};

}  // namespace Tavimor::Services::Accounts::Features
