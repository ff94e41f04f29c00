/*
 * Follows a purchase from the spending permission through the store to the claim, and checks how
 * each stage can fail. The usual path asks for permission if a price is named, shows the loading
 * screen, creates an order, calls the pay agent, waits for its report and claims the order until
 * the service grants it. Whichever way it ends, the loading screen has to close and the handler on
 * the hub has to go. `Shown` returns the window events since it was last called, so the order of
 * its calls matters. `PurchaseBeforeAnyListing` covers purchases that must fetch the catalogue
 * first.
 */
#include "accounts/sdk/password/account_sdk_controller.h"
#include "payments/fixture.h"
#include "realname/state_manager.h"

namespace Tavimor::Testing {
namespace {

using Kind = PurchaseErrorKind;
using Services::Core::Failure;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr const char* kCreate = "/v1/Pay/Purchase";
constexpr const char* kClaim = "/v1/Pay/Claim";

class Purchase : public PaymentTest {
 protected:
  using PaymentTest::PaymentTest;

  Failure<Kind> FailureOf(const Observable<PurchaseResult>& purchase) { return FailureOf(purchase.Start()); }
  Failure<Kind> FailureOf(Task<PurchaseResult> purchase) {
    const PurchaseResult result = runtime.Await(std::move(purchase));
    EXPECT_FALSE(result.IsOk());
    return result.Error;
  }

  /// A purchase that waits for the agent's report.
  Task<PurchaseResult> AtTheStore(CancellationToken token = {}) {
    // Keeps the store from reporting by itself, so the purchase stays open until the test reports
    // or cancels.
    store.PaysAtOnce = false;
    return Begin(BuyGems(), token);
  }

  ParamPay Charge(const Order& order) { return store.Charge(std::to_string(order.Id), "store.gems"); }

  // Replaces the permission function of the shared state manager. It notes the price among the
  // window events, which shows whether and when the check ran.
  static void AnswerPermission(CheckCanPurchase answer) {
    RealNameStateManager::Instance().SetCanPurchaseFunc([answer](double price) {
      TestAccounts::Windows().Note("may spend " + NumberText(price));
      return Observable<CheckCanPurchase>::FromTask(CompletedTask(answer));
    });
  }
};

TEST_F(Purchase, RunsFromThePermissionCheckToTheHandOver) {
  AnswerPermission(CheckCanPurchase::Ok({}));
  store.PrePay.Extra = R"({"way":"card"})";
  // Runs after the order is cached and before the loading screen closes, so a game that is killed
  // inside this callback still finds the order.
  payments->OnPurchaseResolved = [&](const Order& order) {
    EXPECT_THAT(CachedIds(), ElementsAre(order.Id));
    TestAccounts::Windows().Note("resolved");
  };

  const auto purchase = payments->Purchase(PayService::Gems().Id, 2, 1200);
  // Nothing is shown yet because an observable does no work until it is started, here by `Await`.
  runtime.Settle();
  EXPECT_THAT(Shown(), IsEmpty());
  const Order order = runtime.Await(purchase).Unwrap();

  EXPECT_EQ(order.Id, 9007199254740993);
  EXPECT_EQ(order.Status, OrderStatus::Claimed);
  EXPECT_THAT(Shown(), ElementsAre("may spend 1200", "loading 30", "resolved", "loaded"));
  EXPECT_THAT(store.Calls,
              ElementsAre("pay 9007199254740993|store.gems|60 Gems|1200|", "confirm store-9007199254740993"));
  EXPECT_EQ(backend.Requests(kCreate).at(0).Body,
            R"({"sku_id":"5a000000-0000-4000-8000-000000000001","qty":2,"extra":"{\"way\":\"card\"}"})");
  EXPECT_EQ(backend.Requests(kClaim).at(0).Body,
            R"({"order_id":"9007199254740993","claim_extra":"receipt-9007199254740993"})");
  EXPECT_FALSE(payments.Accounts().Core().Hub()->Callback().onPay.HasHandlers());
}

TEST_F(Purchase, IsRefusedByTheSpendingLimitUnlessItNamesNoPrice) {
  AnswerPermission(CheckCanPurchase::Err({.LocalizationMessage = "Over the limit"}));
  const auto failure = FailureOf(payments->Purchase(PayService::Gems().Id, 1, 600));
  EXPECT_EQ(failure.Error, Kind::AntiaddictionLimit);
  EXPECT_EQ(failure.Description, "Over the limit");
  EXPECT_THAT(Shown(), ElementsAre("may spend 600"));
  EXPECT_EQ(backend.RequestCount(kCreate), 0u);

  // The refusing answer is still installed, but a purchase without a price does not ask for
  // permission.
  EXPECT_TRUE(runtime.Await(BuyGems()).IsOk());
}

TEST_F(Purchase, EndsWhenThePlayerClosesTheChooser) {
  store.PrePay.PayWayOptionType = TestStore::Agent::PayWayOptionType::Cancel;
  EXPECT_EQ(FailureOf(BuyGems()).Error, Kind::Cancelled);
  EXPECT_THAT(Shown(), ElementsAre("loading 30", "loaded"));
  EXPECT_EQ(backend.RequestCount(kCreate), 0u);
}

TEST_F(Purchase, NeverCallsTheAgentWithoutAnOrder) {
  // The last column counts toasts on top of the two loading events. Only code 3 tells the player
  // something, so it shows 2 + 1 = 3 events. An empty object with a success status is an error
  // too, since it holds no order.
  for (auto [reply, kind, toasts] : Rows<Reply, Kind, size_t>{{Refusal(1), Kind::InvalidArguments, 0},
                                                              {Refusal(2), Kind::SkuNotFound, 0},
                                                              {Refusal(3), Kind::OrderAlreadyClaimed, 1},
                                                              {Refusal(20003), Kind::UnKnowError, 0},
                                                              {Reply::Json("{}"), Kind::UnKnowError, 0}}) {
    SCOPED_TRACE(reply.Body);
    backend.On(kCreate, reply);
    const auto failure = FailureOf(BuyGems());
    EXPECT_EQ(failure.Error, kind);
    EXPECT_TRUE(failure.Exception);
    EXPECT_EQ(Shown().size(), 2 + toasts);
  }
  EXPECT_THAT(store.Calls, IsEmpty());
}

TEST_F(Purchase, TellsAPlayerWhoOwnsTheProduct) {
  runtime.Await(payments->Purchase(PayService::NoAds().Id, 1)).Unwrap();
  // Drops the events of the first purchase, so that the check below sees those of the second
  // alone.
  Shown();
  EXPECT_EQ(FailureOf(payments->Purchase(PayService::NoAds().Id, 1)).Error, Kind::OrderAlreadyClaimed);
  EXPECT_THAT(Shown(), ElementsAre("loading 30", "toast Owned", "loaded"));
}

TEST_F(Purchase, FailsAsTheAgentReports) {
  payments->OnPurchaseResolved = [](const Order&) { ADD_FAILURE(); };
  // A failure always carries a reason, which is empty when the agent sends no report, while the
  // other outcomes carry no details at all. The last two rows hold order ids that cannot be read:
  // "12x" is not a number, and 9223372036854775808 is 2^63, one more than an `int64_t` can hold.
  for (auto [report, state, kind, reason] : Rows<std::optional<ParamPay>, PayState, Kind, std::optional<std::string>>{
           {ParamPay{.extra = "declined"}, PayState::Fail, Kind::NativePayFailure, "declined"},
           {std::nullopt, PayState::Fail, Kind::NativePayFailure, ""},
           {std::nullopt, PayState::Cancel, Kind::Cancelled, {}},
           {ParamPay(), PayState::Unknown, Kind::UnKnowError, {}},
           {ParamPay{.orderId = "12x"}, PayState::Success, Kind::UnKnowError, {}},
           {ParamPay{.orderId = "9223372036854775808"}, PayState::Success, Kind::UnKnowError, {}}}) {
    const auto purchase = AtTheStore();
    TestPayments::Report(report, state);
    const auto failure = FailureOf(purchase);
    EXPECT_EQ(failure.Error, kind);
    EXPECT_EQ(failure.Details ? std::optional(failure.Details->At("Reason")) : std::nullopt, reason);
    EXPECT_THAT(Shown(), ElementsAre("loading 30", "loaded"));
  }
  EXPECT_EQ(backend.RequestCount(kClaim), 0u);
}

TEST_F(Purchase, WaitsForItsOwnAgentHoweverLong) {
  const auto purchase = AtTheStore();
  TestHub& hub = payments.Accounts().Core().Hub();
  // The cancellation comes from the account agent, not the pay agent, so the purchase must ignore
  // it.
  hub->Callback().OnPayCancel(ParamPay(), hub->Account());
  runtime.Advance(1h, 10min);
  ASSERT_FALSE(purchase.IsDone());

  Charge(LastOrder());
  // With an empty order id in the report, the purchase falls back to the order that it created
  // itself.
  TestPayments::Report(ParamPay{.orderId = ""}, PayState::Success);
  EXPECT_EQ(runtime.Await(purchase).Unwrap().Id, LastOrder().Id);
}

TEST_F(Purchase, ClaimsTheOrderThatTheAgentNames) {
  const Order older = Place();
  const auto purchase = AtTheStore();
  // The report names another order than the one just created, and the named one is claimed.
  TestPayments::Report(Charge(older), PayState::Success);
  EXPECT_EQ(runtime.Await(purchase).Unwrap().Id, older.Id);
}

TEST_F(Purchase, ClaimsAnEarlierPaymentDirectly) {
  for (const bool asText : {false, true}) {
    const Order earlier = Place();
    const Json::Value report = Json::ToValue(Charge(earlier));
    // The extra may hold the earlier payment as an object or as a string of JSON. Both forms lead
    // straight to the claim, without a new order.
    store.PrePay.Extra = Json::Write(Json::Object{{"ParamPay", asText ? Json::Value(report.ToString()) : report}});
    EXPECT_EQ(runtime.Await(BuyGems()).Unwrap().Id, earlier.Id);
    EXPECT_THAT(backend.Requests(kClaim).back().Body, HasSubstr("receipt-"));
  }
  // Text that is cut off, text that is not an object, and an order id that is not a number. Each
  // ends the purchase instead of falling back to a new order, which could charge the player twice.
  for (const char* unreadable :
       {R"({"ParamPay":"{\"purchaseToken\":\"secret-token-1\""})", R"({"ParamPay":"\"secret-token-1\""})",
        R"({"ParamPay":{"orderId":"x","purchaseToken":"secret-token-1"}})"}) {
    store.PrePay.Extra = unreadable;
    EXPECT_EQ(FailureOf(BuyGems()).Error, Kind::NativePayFailure) << unreadable;
  }
  // Two readable forms and three unreadable ones make five.
  EXPECT_EQ(runtime.Log().Count("PrePay直接Claim"), 5);
  EXPECT_EQ(backend.RequestCount(kCreate), 0u);

  // An extra that is not JSON is no earlier payment. The purchase goes on and passes the text to
  // the service.
  store.PrePay.Extra = "no object";
  EXPECT_TRUE(runtime.Await(BuyGems()).IsOk());
  EXPECT_THAT(backend.Requests(kCreate).at(0).Body, HasSubstr("no object"));
}

TEST_F(Purchase, ClaimsFifteenTimesTwoSecondsApartAndLeavesTheOrderToALaterListing) {
  store.NotifiesService = false;
  const auto purchase = Begin(BuyGems());
  // The first claim is sent at once and the others at 2 s, 4 s and so on. After 1.9 s of a round
  // the count has not moved, and the last 0.1 s brings the next claim, so the 15th goes out after
  // 14 rounds, at 28 s.
  for (size_t claims = 1; claims < 15; ++claims) {
    runtime.Advance(1900ms, 1900ms);
    ASSERT_EQ(backend.RequestCount(kClaim), claims);
    runtime.Advance(100ms, 100ms);
  }
  EXPECT_EQ(backend.RequestCount(kClaim), 15u);
  // The 15th refusal ends the purchase with no further wait.
  EXPECT_THAT([&] { purchase.Get(); }, ThrowsMessage<QueryOrderRetryError>("OrderNotClaimable"));
  EXPECT_EQ(runtime.Log().Count("claimOrder retrying... OrderNotClaimable"), 15);
  EXPECT_THAT(Shown(), ElementsAre("loading 30", "loaded"));

  // Giving up does not lose the payment: once the service knows of it, a listing claims the order
  // and offers it as not received.
  service.MarkPaid(LastOrder().Id, "late");
  const Feature::ClientOrder found = runtime.Await(payments->ListOrder()).Unwrap().at(0);
  EXPECT_EQ(found.Order.Status, OrderStatus::Claimed);
  EXPECT_FALSE(found.Received);
}

TEST_F(Purchase, JudgesEachAnswerToAClaim) {
  const Reply granted = ReplyWith(Place(OrderStatus::Claimed));
  // Stands for an answer that ends nothing. The purchase claims again and the second reply, which
  // is granted, completes it.
  const std::optional<Kind> retried;
  for (auto [first, kind] :
       Rows<Reply, std::optional<Kind>>{{Refusal(1), Kind::InvalidArguments},
                                        {Refusal(20003), Kind::OrderAlreadyClaimed},
                                        {ReplyWith(Place(OrderStatus::Expired)), Kind::OrderHasBeenExpired},
                                        {ReplyWith(Place(OrderStatus::Paid)), retried},
                                        {Refusal(2), retried},
                                        {Refusal(20001), retried},
                                        {Reply::Json("{}"), retried},
                                        {Reply::Json("", 500), retried}}) {
    SCOPED_TRACE(first.Body);
    backend.OnEach(kClaim, {first, granted});
    const auto purchase = Begin(BuyGems());
    // A final answer ends the purchase at once. After any other it is still open until the two
    // seconds before the next claim have passed.
    EXPECT_EQ(purchase.IsDone(), kind.has_value());
    runtime.Advance(2s, 2s);
    const PurchaseResult result = purchase.Get();
    EXPECT_EQ(result.IsOk() ? retried : result.Error.Error, kind);
  }
  // A refunded order is neither granted nor retried. The purchase throws instead of returning an
  // error kind.
  backend.On(kClaim, ReplyWith(Place(OrderStatus::Refunded)));
  EXPECT_THROW(runtime.Await(BuyGems()), ArgumentError);
}

TEST_F(Purchase, WarnsOfAMissingNetworkAndClaimsOnceItIsBack) {
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  const auto purchase = Begin(BuyGems());
  EXPECT_THAT(Shown(), ElementsAre("toast 网络异常，请稍后尝试"));
  // Without a network no claim is sent, but the purchase stays alive and tries again at the next
  // two-second step.
  EXPECT_EQ(backend.RequestCount(kClaim), 0u);

  runtime.Device().SetReachability(NetworkReachability::CarrierData);
  runtime.Advance(2s, 2s);
  EXPECT_TRUE(purchase.Get().IsOk());
}

TEST_F(Purchase, EndsWithAnErrorOverABrokenSetUp) {
  TestHub& hub = payments.Accounts().Core().Hub();
  const auto buy = [&] { runtime.Await(BuyGems()); };
  Order order = Place();
  // An absent payload, a JSON null and broken JSON all give the same error, before the agent is
  // called.
  for (const std::optional<std::string>& payload : std::vector<std::optional<std::string>>{{}, "null", "{"}) {
    order.Payload = payload;
    backend.On(kCreate, ReplyWith(order));
    EXPECT_THAT(buy, ThrowsMessage<Error>("ProductId not found in payload"));
    EXPECT_THAT(Shown(), ElementsAre("loading 30", "loaded"));
    EXPECT_FALSE(hub->Callback().onPay.HasHandlers());
  }
  EXPECT_THAT(store.Calls, IsEmpty());

  hub->Pay()->Owner().Destroy();
  EXPECT_THAT(buy, ThrowsMessage<Error>("PayAgent not found"));
  // The pay agent is still gone here, yet the error is about the accounts UI, so that check comes
  // first.
  Services::Accounts::AccountSdkController::SetShowLoadingCloudSaveParent({});
  EXPECT_THAT(buy, ThrowsMessage<Error>("先初始化 AccountsUI"));
}

TEST_F(Purchase, ThatIsDroppedLetsGoAtOnce) {
  const CancellationSource dropped;
  const auto purchase = AtTheStore(dropped.Token());
  // Cancelling must release the loading screen and the hub handler without waiting for a report
  // from the agent.
  dropped.Cancel();
  EXPECT_THROW(purchase.Get(), CancelledError);
  EXPECT_THAT(Shown(), ElementsAre("loading 30", "loaded"));
  EXPECT_FALSE(payments.Accounts().Core().Hub()->Callback().onPay.HasHandlers());
}

TEST_F(Purchase, ThatIsDroppedDuringItsClaimStillStoresTheOrder) {
  const Order granted = Place(OrderStatus::Claimed);
  Reply slow = ReplyWith(granted);
  slow.Mishap = Mishap::Stall;
  backend.On(kClaim, slow);
  Subscription purchase = BuyGems().Subscribe([](const PurchaseResult&) { ADD_FAILURE(); });
  backend.WaitForRequest(kClaim);
  // Drops the purchase while its claim is on the way. The service may already have granted the
  // order, so the reply must still be stored, although the subscriber hears nothing.
  purchase.Reset();
  backend.Resume();
  runtime.PumpUntil([&] { return !CachedIds().empty(); });
  EXPECT_THAT(CachedIds(), ElementsAre(granted.Id));
}

class PurchaseBeforeAnyListing : public Purchase {
 protected:
  // Starts without a listed catalogue. With the loading screen disabled, a purchase shows no
  // events.
  PurchaseBeforeAnyListing() : Purchase({.DisableLoadingScreen = true, .Listed = false}) {}
};

TEST_F(PurchaseBeforeAnyListing, InstallsTheCatalogueItself) {
  EXPECT_TRUE(runtime.Await(BuyGems()).IsOk());
  EXPECT_EQ(store.Calls.at(1), "products store.gems:0 store.no_ads:1 store.pass:2");
  EXPECT_THAT(Shown(), IsEmpty());

  // No `ListSku` has been called yet, so the purchase depends on its own fetch and fails with it.
  backend.On("/v1/Pay/ListSKU", Reply::Json("", 500));
  EXPECT_EQ(FailureOf(BuyGems()).Error, Kind::PaymentModuleNotReady);

  // After `ListSku` has been called, even without success, a purchase no longer fetches the
  // catalogue and goes through although the listing still fails.
  EXPECT_FALSE(runtime.Await(payments->ListSku()).IsOk());
  EXPECT_TRUE(runtime.Await(BuyGems()).IsOk());
}

TEST_F(PurchaseBeforeAnyListing, ThatIsDroppedWhileTheStoreIsAskedForPricesAsksNoMore) {
  const CompletionSource<TestStore::Prices> storeAnswer;
  store.OnPrices = [storeAnswer] { return storeAnswer.GetTask(); };
  const CancellationSource dropped;
  const auto purchase = Begin(BuyGems(), dropped.Token());
  ASSERT_EQ(std::ranges::count(store.Calls, "prices"), 1);
  dropped.Cancel();
  // Empty prices would otherwise make the purchase ask again. The count of one after 30 seconds
  // shows that the cancelled purchase has stopped.
  storeAnswer.TrySetResult(TestStore::Prices());
  runtime.Advance(30s, 1s);
  EXPECT_THROW(purchase.Get(), CancelledError);
  EXPECT_EQ(std::ranges::count(store.Calls, "prices"), 1);
}

TEST_F(PurchaseBeforeAnyListing, IsAnsweredWhenAListingTakesItsInstallationOver) {
  // With empty prices the installation stays unfinished, so the purchase is still waiting when
  // `ListSku` starts its own. It must then be answered with an error and not be left hanging.
  store.OnPrices = [] { return CompletedTask(TestStore::Prices()); };
  const auto purchase = Begin(BuyGems());
  store.OnPrices = nullptr;
  EXPECT_TRUE(runtime.Await(payments->ListSku()).IsOk());
  EXPECT_EQ(FailureOf(purchase).Error, Kind::PaymentModuleNotReady);
}

}  // namespace
}  // namespace Tavimor::Testing
