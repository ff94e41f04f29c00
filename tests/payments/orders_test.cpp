/*
 * Checks how orders move between the service, the store and the local "Orders" cache. An order
 * enters the cache when it is claimed and leaves it when the game confirms it, so a claimed order
 * counts as received exactly when the cache does not hold it. The `Orders` tests reach that state
 * through purchases, listings and claims, while the `Restore` tests add a purchase history from
 * the store. That history is matched to orders by order id or store id, and what matches neither
 * comes back as a legacy order. `RestoreByChannel` repeats the matching for channels with rules of
 * their own.
 */
#include "payments/fixture.h"
#include "payments/prop.h"

namespace Tavimor::Testing {
namespace {

using enum OrderStatus;
using Kind = ClaimOrderErrorKind;
using Channel = ViviRor::Config::PayType;
using Standing = std::tuple<int64_t, OrderStatus, bool>;

constexpr const char* kClaim = "/v1/Pay/Claim";

/// Each order's id and status, and whether it is received.
std::vector<Standing> Standings(const std::vector<Feature::ClientOrder>& orders) {
  std::vector<Standing> standings;
  for (const auto& [order, received] : orders) standings.emplace_back(order.Id, order.Status, received);
  return standings;
}

class Orders : public PaymentTest {
 protected:
  std::vector<Standing> Listed() { return Standings(runtime.Await(payments->ListOrder()).Unwrap()); }
};

TEST_F(Orders, BoughtJustBeforeAKillAreNotReceivedUntilConfirmed) {
  const Order order = runtime.Await(BuyGems()).Unwrap();
  // The order was claimed but not confirmed, so only the cached entry can tell after the restart
  // that the goods are still owed.
  payments.KillAndStart();
  EXPECT_THAT(Listed(), ElementsAre(Standing{order.Id, Claimed, false}));

  // A copy whose status is not `Claimed` confirms nothing: the order stays in the cache and is
  // still offered as not received.
  Order stale = order;
  stale.Status = Paid;
  payments->ConfirmOrder(stale);
  EXPECT_THAT(Listed(), ElementsAre(Standing{order.Id, Claimed, false}));

  payments->ConfirmOrder(order);
  payments.KillAndStart();
  EXPECT_THAT(Listed(), ElementsAre(Standing{order.Id, Claimed, true}));
}

TEST_F(Orders, PaidJustBeforeAKillAreRestoredOnce) {
  // The store takes the payment but the service does not learn of it, so the purchase is still
  // unfinished when the game is killed.
  store.NotifiesService = false;
  const auto purchase = Begin(BuyGems());
  payments.KillAndStart();
  const int64_t id = LastOrder().Id;
  // The service now learns of the payment under the same store id that the store gave it, which
  // lets the restore claim the order.
  service.MarkPaid(id, "store-" + std::to_string(id));

  const auto restored = runtime.Await(payments->RestoreOrders()).Unwrap();
  EXPECT_THAT(Standings(restored.Orders), ElementsAre(Standing{id, Claimed, false}));
  // The restore has also settled the purchase with the store, before the game confirms the order.
  EXPECT_THAT(store.Unconfirmed, IsEmpty());
  payments->ConfirmOrder(restored.Orders.at(0).Order);
  EXPECT_THAT(Standings(runtime.Await(payments->RestoreOrders()).Unwrap().Orders),
              ElementsAre(Standing{id, Claimed, true}));
}

TEST_F(Orders, ThatArePaidAreClaimedByAListing) {
  // Four cases for one listing: `paid` can be claimed, the claim of `stuck` is refused, `waiting`
  // is claimed and still cached, and `done` is claimed and no longer cached.
  const Order paid = Place(Paid, "a"), stuck = Place(Paid, "b"), waiting = Place(Claimed), done = Place(Claimed);
  Cache().SaveObject("Orders", std::vector{waiting});
  Order granted = paid;
  granted.Status = Claimed;
  // Grants only the request that names `paid`. A refusal leaves `stuck` as `Paid` in the result
  // and does not fail the listing.
  backend.On(kClaim, [granted](const Sandbox::Request& request) {
    return Contains(request.Body, std::to_string(granted.Id)) ? ReplyWith(granted) : Refusal(20002);
  });

  EXPECT_THAT(Listed(), ElementsAre(Standing{paid.Id, Claimed, false}, Standing{stuck.Id, Paid, false},
                                    Standing{waiting.Id, Claimed, false}, Standing{done.Id, Claimed, true}));
  // The new claim is appended behind the entry that was already there, and `stuck` is not stored.
  EXPECT_THAT(CachedIds(), ElementsAre(waiting.Id, paid.Id));
  EXPECT_THAT(store.Calls, ElementsAre("confirm a"));
}

TEST_F(Orders, ConfirmedDuringAListingAreNotOfferedAgain) {
  const Order order = runtime.Await(BuyGems()).Unwrap();
  Reply slow = Reply::Json(R"({"orders":[)" + Json::Write(order) + "]}");
  // The reply is written before the confirmation but delivered after it, so the listing must look
  // at the cache once the reply is in. Judged by the cache at its start, the order would be
  // offered a second time.
  slow.Mishap = Mishap::Stall;
  backend.On("/v1/Pay/ListOrder", slow);
  const auto listing = payments->ListOrder().Start();
  backend.WaitForRequest("/v1/Pay/ListOrder");
  payments->ConfirmOrder(order);
  backend.Resume();
  EXPECT_THAT(Standings(runtime.Await(listing).Unwrap()), ElementsAre(Standing{order.Id, Claimed, true}));
}

TEST_F(Orders, TranslateTheRefusalsOfAClaim) {
  // Each row gives a service code, then the error of a single claim and that of a bulk claim. Code
  // 20003, for example, is `OrderAlreadyClaimed` for a single order but `UnknownError` for the
  // bulk call, which translates only codes 1 and 3.
  for (auto [code, single, bulk] : Rows<int, Kind, Kind>{{1, Kind::InvalidArguments, Kind::InvalidArguments},
                                                         {2, Kind::OrderNotFound, Kind::UnknownError},
                                                         {3, Kind::OrderAlreadyClaimed, Kind::OrderAlreadyClaimed},
                                                         {20001, Kind::OrderClosed, Kind::UnknownError},
                                                         {20002, Kind::OrderNotClaimable, Kind::UnknownError},
                                                         {20003, Kind::OrderAlreadyClaimed, Kind::UnknownError},
                                                         {20004, Kind::UnknownError, Kind::UnknownError}}) {
    // The wildcard makes one refusal answer both the single and the bulk claim.
    backend.On("/v1/Pay/Claim*", Refusal(code));
    const auto failure = runtime.Await(payments->ClaimOrder(7, "")).Error;
    EXPECT_EQ(failure.Error, single) << code;
    EXPECT_TRUE(failure.Exception);
    EXPECT_EQ(runtime.Await(payments->ClaimUnShippedOrders()).Error.Error, bulk) << code;
  }
  EXPECT_THAT(store.Calls, IsEmpty());
  EXPECT_THAT(CachedIds(), IsEmpty());
}

TEST_F(Orders, AreGrantedOnceAndConfirmedToTheStoreAgain) {
  const Order order = Place(Paid, "a");
  payments->ConfirmOrder(runtime.Await(payments->ClaimOrder(order.Id, {})).Unwrap());
  EXPECT_EQ(runtime.Await(payments->ClaimOrder(order.Id, {})).Error.Error, Kind::OrderAlreadyClaimed);
  // The goods are granted once, yet the store is told twice over the whole sequence. A store that
  // missed the first confirmation thus gets another.
  EXPECT_THAT(store.Calls, ElementsAre("confirm a", "confirm a"));
  EXPECT_THAT(CachedIds(), IsEmpty());
}

TEST_F(Orders, ThatAreUnshippedAreListedQueriedAndClaimedTogether) {
  // `open` is unpaid, so it must stay out of both the unclaimed listing and the bulk claim.
  const Order first = Place(Paid), open = Place(), second = Place(Paid);
  EXPECT_EQ(runtime.Await(payments->ListUnclaimedOrder()).Unwrap().size(), 2u);
  EXPECT_THAT(CachedIds(), ElementsAre(first.Id, second.Id));

  const Order third = Place(Paid);
  // Three orders come back although two are cached already, and the cache still holds each id
  // once.
  EXPECT_EQ(runtime.Await(payments->ClaimUnShippedOrders()).Unwrap().size(), 3u);
  EXPECT_THAT(CachedIds(), ElementsAre(first.Id, second.Id, third.Id));

  EXPECT_EQ(runtime.Await(payments->QueryOrder(first.Id)).Unwrap()->Status, Claimed);
  EXPECT_EQ(runtime.Await(payments->QueryOrder(open.Id)).Unwrap()->Status, Placed);
  EXPECT_FALSE(runtime.Await(payments->QueryOrder(7)).IsOk());
}

TEST_F(Orders, AreStoredIndentedWithNumericIdsAndReadInBothForms) {
  // The id is given as text here and written back as a number. 9007199254740999 is odd and above
  // 2^53 (9007199254740992), so a detour through a double would change it.
  Cache().SetString("Orders", R"([{"id":"9007199254740999","created_at":"2024-03-01T00:00:00+08:00","player_id":"5",
                                   "currency":"CNY","charged":600,"status":3}])");
  runtime.Await(BuyGems()).Unwrap();
  EXPECT_THAT(Cache().GetString("Orders"), testing::StartsWith("[\n  {\n    \"id\": 9007199254740999,\n"));
  EXPECT_THAT(CachedIds(), ElementsAre(9007199254740999, 9007199254740993));
}

TEST_F(Orders, StayWithTheServiceWhileTheCacheIsDamaged) {
  const Order order = Place(Paid);
  // Cut-off JSON, so each call that needs the cache has to fail.
  Cache().SetString("Orders", "[{");
  EXPECT_TRUE(ErrorAs<Json::JsonError>(runtime.Await(payments->ClaimOrder(order.Id, {})).Error.Exception));
  EXPECT_FALSE(runtime.Await(payments->ClaimUnShippedOrders()).IsOk());
  EXPECT_FALSE(runtime.Await(payments->ListOrder()).IsOk());
  EXPECT_FALSE(runtime.Await(payments->ListUnclaimedOrder()).IsOk());
  EXPECT_THROW(payments->ConfirmOrder({.Id = order.Id, .Status = Claimed}), Json::JsonError);
  // The damaged text is left as it was instead of being replaced by an empty list, and the order
  // is still `Paid`. No claim was spent on goods that could not have been recorded, so a later
  // claim can still succeed.
  EXPECT_EQ(Cache().GetString("Orders"), "[{");
  EXPECT_EQ(LastOrder().Status, Paid);
}

TEST_F(Orders, AreAppliedThroughAPropWhichKeepsItsOwnList) {
  const ::Features::Prop prop;
  Order order = runtime.Await(BuyGems()).Unwrap();
  ::Features::Prop::Completion finish;
  // The order stays in the prop's own list from here until `done` is called. The callback only
  // keeps `done`, so that the test can look at the list in between.
  prop.Receive<GenericItemConfig>(order, [&](const GenericItemConfig& goods, auto done) {
    EXPECT_EQ(goods.PropId, "gems");
    finish = done;
  });
  EXPECT_THAT(CachedIds(""), ElementsAre(order.Id));
  // Finishing clears the prop's list alone. The payment cache keeps the order until `ConfirmOrder`
  // is called for it.
  finish();
  EXPECT_THAT(CachedIds(""), IsEmpty());
  EXPECT_THAT(CachedIds(), ElementsAre(order.Id));

  const auto never = [](const GenericItemConfig&, auto) { ADD_FAILURE(); };
  // An order that is not `Claimed` is logged and its goods are not handed out.
  prop.Receive<GenericItemConfig>({.Id = 5, .Status = Paid}, never);
  EXPECT_TRUE(runtime.Log().Contains("Receive: 5 Paid"));
  order.Payload = "{";
  EXPECT_THROW(prop.Receive<GenericItemConfig>(order, never), Json::JsonError);
  // The order is listed before its payload is read, so a payload that cannot be parsed does not
  // lose it.
  EXPECT_THAT(CachedIds(""), ElementsAre(order.Id));
}

// Restores orders from a purchase history that the test writes. A purchase may lack its order id,
// its store id or both, and the tests follow what each combination leads to.
class Restore : public PaymentTest {
 protected:
  using PaymentTest::PaymentTest;
  using Text = std::optional<std::string>;

  static ParamPay Bought(Text storeId, Text orderId = {}) {
    return {orderId, "store.gems", std::string(TestStore::kTokenPrefix) + "old", storeId, "proof"};
  }

  void HistoryIs(TestStore::Purchases history) {
    store.OnHistory = [history] { return CompletedTask(history); };
  }

  Feature::RestoreOrdersResult Restored() { return runtime.Await(payments->RestoreOrders()).Unwrap(); }

  static Lines StoreIds(const Feature::RestoreOrdersResult& restored) {
    Lines ids;
    // Writes "none" for an absent store id, which keeps it apart from an empty one.
    for (const auto& legacy : restored.LegacyOrders) ids.push_back(legacy.ThirdPartyOrderId.value_or("none"));
    return ids;
  }

  Lines Recorded() { return Cache().GetObject<Lines>("LegacyOrders"); }
};

TEST_F(Restore, SettlesKnownUnknownClaimedAndLegacyPurchases) {
  const Order delivered = Place(Claimed, "done"), bound = Place(Claimed, "bound"), placed = Place(), unpaid = Place();
  Order granted = placed;
  granted.Status = Claimed;
  granted.Third_party_order_id = "known";
  backend.On(kClaim, ReplyWith(granted));
  // "legacy" matches nothing. "bound" has no order id but carries the store id of a claimed order.
  // "foreign" names order 12, which this player does not have. "known" names an open order and is
  // claimed, and "done" names one that was claimed before.
  HistoryIs({Bought("legacy"), Bought("bound"), Bought("foreign", "12"), Bought("known", std::to_string(placed.Id)),
             Bought("done", std::to_string(delivered.Id))});

  const auto restored = Restored();
  // Restored orders come in the reverse of the order in which they were placed.
  EXPECT_THAT(Standings(restored.Orders),
              ElementsAre(Standing{unpaid.Id, Placed, false}, Standing{placed.Id, Claimed, false},
                          Standing{bound.Id, Claimed, true}, Standing{delivered.Id, Claimed, true}));
  EXPECT_THAT(StoreIds(restored), ElementsAre("legacy"));
  // "known" is confirmed last because its claim has to succeed first.
  EXPECT_THAT(store.Calls, ElementsAre("history 1001", "confirm done", "confirm foreign", "keep foreign",
                                       "consume bound", "consume done", "confirm known"));
  ASSERT_EQ(backend.RequestCount(kClaim), 1u);
  EXPECT_EQ(backend.Requests(kClaim)[0].Body, fmt::format(R"({{"order_id":"{}","claim_extra":"proof"}})", placed.Id));
  EXPECT_THAT(CachedIds(), ElementsAre(placed.Id));
  EXPECT_THAT(Recorded(), ElementsAre("bound"));

  payments.Accounts().SignIn("other@example.test");
  // The other player has no order with the store id "bound", but the recorded id keeps that
  // purchase from being offered again as a legacy order.
  EXPECT_THAT(StoreIds(Restored()), ElementsAre("legacy"));
}

TEST_F(Restore, DoesNotOfferAnOrderThatWasDeliveredWhileTheStoreWasSlow) {
  const Order order = Place(Paid, "a");
  const CompletionSource<TestStore::Purchases> history;
  store.OnHistory = [history] { return history.GetTask(); };
  const auto restore = Begin(payments->RestoreOrders());

  // Claims and delivers the order while the restore still waits for the history, so the restore
  // must read the cache after the history has come.
  payments->ConfirmOrder(runtime.Await(payments->ListOrder()).Unwrap().at(0).Order);
  history.TrySetResult(TestStore::Purchases());
  EXPECT_THAT(Standings(runtime.Await(restore).Unwrap().Orders), ElementsAre(Standing{order.Id, Claimed, true}));
  EXPECT_THAT(CachedIds(), IsEmpty());
}

TEST_F(Restore, MatchesNothingWithAMissingStoreId) {
  Place(Claimed);
  Place(Claimed, "");
  const Order placed = Place();
  // The claimed orders have an absent and an empty store id, and so do the purchases. Neither may
  // count as a match, or unrelated purchases would be bound to these orders. The third purchase
  // names its order by id, so it is still claimed, with no store id to confirm.
  HistoryIs({Bought({}), Bought(""), Bought({}, std::to_string(placed.Id))});

  EXPECT_THAT(StoreIds(Restored()), ElementsAre("none", ""));
  EXPECT_THAT(store.Calls, ElementsAre("history 1001"));
  EXPECT_EQ(backend.RequestCount(kClaim), 1u);
  EXPECT_THAT(Recorded(), IsEmpty());
}

TEST_F(Restore, AsksForTheHistoryUntilItHasArrived) {
  store.OnHistory = [] { return CompletionSource<TestStore::Purchases>().GetTask(); };
  const auto silent = Begin(payments->RestoreOrders());
  // A store that does not answer delays the restore by 40 seconds, after which it succeeds with an
  // empty history.
  EXPECT_EQ(runtime.AdvanceUntil([&] { return silent.IsDone(); }, 60s, 5s), 40s);
  EXPECT_THAT(silent.Get().Unwrap().LegacyOrders, IsEmpty());

  store.OnHistory = [] { return FailedTask<TestStore::Purchases>(std::make_exception_ptr(Error("store busy"))); };
  EXPECT_THAT(StoreIds(Restored()), IsEmpty());

  HistoryIs({{.channelOrderId = "old"}});
  // The first listing fails and takes the restore down with it, but the history it had fetched is
  // kept.
  backend.OnEach("/v1/Pay/ListOrder", {Reply::Json("", 500), Reply::Json(R"({"orders":[]})")});
  EXPECT_FALSE(runtime.Await(payments->RestoreOrders()).IsOk());
  EXPECT_THAT(StoreIds(Restored()), ElementsAre("old"));
  // Four restores make three history calls: the silent one, the failed one and the one that
  // arrived. The last restore uses the history that is already there.
  EXPECT_EQ(store.Calls, Lines(3, "history 1001"));
}

TEST_F(Restore, EndsWithAnErrorWithoutAPayAgent) {
  payments.Accounts().Core().Hub()->Pay()->Owner().Destroy();
  EXPECT_THAT([&] { Restored(); }, testing::ThrowsMessage<Error>("PayAgent not found"));
}

/// The channel, the legacy orders that it gives, and the store ids that it records.
class RestoreByChannel : public Restore, public testing::WithParamInterface<std::tuple<Channel, Lines, Lines>> {
 protected:
  // `std::get` by type works for the channel, which occurs once in the tuple. The two `Lines` have
  // to be read by index.
  RestoreByChannel() : Restore({.Channel = std::get<Channel>(GetParam())}) {}
};

TEST_P(RestoreByChannel, FiltersTheHistory) {
  Place(Claimed, "bound");
  HistoryIs({{.channelOrderId = "bound"}, {.channelOrderId = "old"}, {.orderId = "12", .channelOrderId = "foreign"}});
  EXPECT_EQ(StoreIds(Restored()), std::get<1>(GetParam()));
  EXPECT_EQ(Recorded(), std::get<2>(GetParam()));
  EXPECT_THAT(store.Calls, ElementsAre("history 1001"));
}

INSTANTIATE_TEST_SUITE_P(, RestoreByChannel,
                         testing::ValuesIn(Rows<Channel, Lines, Lines>{
                             {Channel::GlobalAggregation, {"old"}, {"bound"}},
                             {Channel::ShangYou, {"old"}, {}},
                             {Channel::XiaoMi, {"foreign", "bound", "old"}, {}}}),
                         [](const auto& row) { return EnumName(std::get<Channel>(row.param)); });

}  // namespace
}  // namespace Tavimor::Testing
