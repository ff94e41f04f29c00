/*
 * Checks how the SKU list is fetched from the service and then priced by the store. A listing
 * requests the SKUs, gives the store a channel hint, sends it the product ids and finally asks for
 * prices, which replace Loc_price where they can be used. The tests cover sharing one listing
 * among callers, throttling, cancellation, retries and failures. They run on the runtime's
 * simulated clock and count backend requests and recorded store calls.
 */
#include "accounts/sdk/password/password_auth_service.h"
#include "base/async/waits.h"
#include "payments/fixture.h"

namespace Tavimor::Testing {
namespace {

using Tavimor::Payment::V1::PayType;
using Products = std::vector<TestStore::Agent::MetaProductInfo>;

constexpr const char* kList = "/v1/Pay/ListSKU";

class Catalogue : public PaymentTest {
 protected:
  // Listed is off so that request counts start at zero and each test decides when the first
  // listing happens.
  Catalogue() : PaymentTest({.Listed = false}) {}

  ListSkuResult List() { return runtime.Await(payments->ListSku()); }

  void StoreSells(Products products) {
    // The products are captured by value because the handler outlives this call and may be asked
    // several times.
    store.OnPrices = [products] { return CompletedTask(TestStore::Prices{.isOk = true, .Data = products}); };
  }

  static SKU Sku(std::optional<std::string> config, PayType channel = PayType::GooglePlay) {
    // Starts from the gems SKU, so everything but the config and channel is ordinary, including
    // the "CNY 6" that stays when no store price applies.
    SKU sku = PayService::Gems();
    sku.Item_config = std::move(config);
    sku.Pay_type = channel;
    return sku;
  }
};

TEST_F(Catalogue, IsInstalledAfterASuccessfulSignIn) {
  auto& passwords = runtime->Get<Services::Accounts::PasswordAuthService>();
  runtime.Await(passwords.BaseLogin(TestAccounts::kEmail, "wrong-42-Lamp", true));
  runtime.Settle();
  // A failed sign-in must not trigger a listing; only the successful one below does.
  EXPECT_EQ(backend.RequestCount(kList), 0u);

  payments.Accounts().SignIn();
  runtime.Settle();
  // The hint must reach the store before the products, and the products before the prices. The
  // number after each id belongs to the SKU and is not its position: the pricing test sends six
  // gems SKUs and gets 0 for all of them.
  EXPECT_THAT(store.Calls,
              ElementsAre("extra GooglePlay", "products store.gems:0 store.no_ads:1 store.pass:2", "prices"));
}

TEST_F(Catalogue, ShowsTheStoresPricesAndLeavesABadSkuAsItIs) {
  // Pairs each item config with the price it should end up with. Broken, missing or empty ids keep
  // "CNY 6", as do products whose store price is not a number, is empty or is absent. Usable
  // prices are cut to at most two decimals: 6.999 becomes 7.00, 1.005 becomes 1.00 and 6.9 is not
  // padded. The key is matched whatever its case.
  const Rows<std::optional<std::string>, std::string> cases{{"{", "CNY 6"},
                                                            {std::nullopt, "CNY 6"},
                                                            {R"({"productId":""})", "CNY 6"},
                                                            {R"({"productId":"nonsense"})", "CNY 6"},
                                                            {R"({"productId":"unpriced"})", "CNY 6"},
                                                            {R"({"productId":"unsold"})", "CNY 6"},
                                                            {R"({"productId":"up"})", "USD 7.00"},
                                                            {R"({"PRODUCTID":"short"})", "USD 6.9"},
                                                            {R"({"productId":"tie"})", "USD 1.00"}};
  std::vector<SKU> skus;
  for (const auto& [config, price] : cases) skus.push_back(Sku(config));
  service.SetCatalogue(skus);
  StoreSells({{"nonsense", "free", "USD"},
              {"unpriced", "", "USD"},
              {"up", "6.999", "USD"},
              {"short", "6.9", "USD"},
              {"tie", "1.005", "USD"}});

  const std::vector<SKU> listed = List().Unwrap();
  // Stops here on a mismatch, because the loop below indexes both lists together.
  ASSERT_EQ(listed.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(listed[i].Loc_price, std::get<1>(cases[i])) << i;
  // The first three SKUs have no usable id and are left out of the query; the other six are sent
  // in catalogue order.
  EXPECT_EQ(store.Calls.at(1), "products nonsense:0 unpriced:0 unsold:0 up:0 short:0 tie:0");
  // The last SKU was "USD 1.00" in the normal listing, but this call returns it with the service's
  // own price.
  EXPECT_EQ(runtime.Await(payments->ListSkuInitPayment()).Unwrap().back().Loc_price, "CNY 6");
}

TEST_F(Catalogue, HintsAtTheChannelOfItsLastReadableSku) {
  // In the first row the Steam SKU comes last but its config cannot be read, so the hint falls
  // back to PayerMax before it. A channel without a name is sent as its number, and an empty
  // catalogue hints at GooglePlay.
  for (auto [skus, hint] : Rows<std::vector<SKU>, std::string>{
           {{Sku("{}"), Sku("{}", PayType::PayerMax), Sku("{", PayType::Steam)}, "extra PayerMax"},
           {{Sku("{}", PayType{})}, "extra 0"},
           {{}, "extra GooglePlay"}}) {
    service.SetCatalogue(skus);
    List().Unwrap();
    EXPECT_EQ(store.TakeCalls().at(0), hint);
  }
}

TEST_F(Catalogue, IsSharedWhileInFlightAndThrottledOtherwise) {
  // Asking for a listing sends nothing by itself; the request goes out once someone starts it.
  const auto first = payments->ListSku();
  runtime.Settle();
  EXPECT_EQ(backend.RequestCount(kList), 0u);
  // Six callers in total wait on one request, and each gets the full list of three.
  std::vector<Task<ListSkuResult>> callers{first.Start()};
  for (int i = 0; i < 5; ++i) callers.push_back(payments->ListSku().Start());
  for (const ListSkuResult& result : runtime.Await(WhenAll(callers))) EXPECT_EQ(result.Data.size(), 3u);
  EXPECT_EQ(backend.RequestCount(kList), 1u);

  EXPECT_TRUE(List().IsOk());
  EXPECT_TRUE(List().IsOk());
  // The shared listing and the two after it use up the allowance of three, so this one is refused
  // without reaching the service.
  const ListSkuResult refused = List();
  EXPECT_EQ(refused.Error.Error, ListSkuErrorKind::ListSkutThrottled);
  EXPECT_EQ(MessageOf(refused.Error.Exception), "调用接口太频繁！");
  // Still refused at 5.9 seconds and allowed at 6.0, so a refusal does not restart the wait. Four
  // requests were sent in all: one shared, two more and this last.
  runtime.Advance(5900ms, 5900ms);
  EXPECT_FALSE(List().IsOk());
  runtime.Advance(100ms, 100ms);
  EXPECT_TRUE(List().IsOk());
  EXPECT_EQ(backend.RequestCount(kList), 4u);
}

TEST_F(Catalogue, GoesOnWhileAnyoneWaitsAndIsGivenUpWithTheLast) {
  Subscription leaving = payments->ListSku().Subscribe(nullptr);
  const auto staying = payments->ListSku().Start();
  // One caller leaves while another still waits, so the listing has to carry on.
  leaving.Reset();
  EXPECT_TRUE(runtime.Await(staying).IsOk());
  store.TakeCalls();

  // The sole subscriber leaves at once, before any request is sent. The next listing must start
  // afresh and not join the abandoned one, giving two requests overall and one price query since
  // the calls were cleared.
  payments->ListSku().Subscribe(nullptr).Reset();
  EXPECT_TRUE(List().IsOk());
  runtime.Settle();
  EXPECT_EQ(backend.RequestCount(kList), 2u);
  EXPECT_EQ(std::ranges::count(store.Calls, "prices"), 1);
}

TEST_F(Catalogue, ThatIsGivenUpAsksNoFurtherWhereverItStands) {
  enum class Stage { NotStarted, ServiceAnswering, StoreAnswering };
  for (auto [stage, requests, prices] : Rows<Stage, size_t, int>{
           {Stage::NotStarted, 0, 0}, {Stage::ServiceAnswering, 1, 0}, {Stage::StoreAnswering, 1, 1}}) {
    const size_t asked = backend.RequestCount(kList);
    // Copies share one result, so the handler can hand out a pending task that the test completes
    // later.
    const CompletionSource<TestStore::Prices> storeAnswer;
    store.OnPrices = [storeAnswer] { return storeAnswer.GetTask(); };
    if (stage == Stage::ServiceAnswering) backend.StallNext(kList);

    Subscription listing = payments->ListSku().Subscribe([](const ListSkuResult&) { ADD_FAILURE(); });
    if (stage == Stage::ServiceAnswering) runtime.PumpUntil([&] { return backend.StalledCount() == 1; });
    if (stage == Stage::StoreAnswering)
      runtime.PumpUntil([&] { return std::ranges::count(store.Calls, "prices") == 1; });
    listing.Reset();
    // Both held answers are released only after the cancellation, and thirty seconds pass, so that
    // a late continuation or a retry would show up in the counts.
    backend.Resume();
    storeAnswer.TrySetResult(TestStore::Prices());
    runtime.Advance(30s, 1s);

    // The backend's count runs on across the rows, so the earlier total is subtracted.
    EXPECT_EQ(backend.RequestCount(kList) - asked, requests) << static_cast<int>(stage);
    EXPECT_EQ(std::ranges::count(store.TakeCalls(), "prices"), prices) << static_cast<int>(stage);
  }
  store.OnPrices = nullptr;
  EXPECT_TRUE(List().IsOk());
}

TEST_F(Catalogue, AsksTheStoreThreeTimesAndNeverHangsOnIt) {
  const auto failing = FailedTask<TestStore::Prices>(std::make_exception_ptr(Error("store closed")));
  // An empty or failed answer arrives at once, and three tries take 9 seconds, or 3 seconds of
  // waiting per try. A store that never answers takes 39, which adds a 10-second limit to each of
  // the three.
  for (auto [answer, duration] :
       Rows<Task<TestStore::Prices>, Duration>{{CompletedTask(TestStore::Prices()), 9s},
                                               {failing, 9s},
                                               {CompletionSource<TestStore::Prices>().GetTask(), 39s}}) {
    store.OnPrices = [answer] { return answer; };
    const auto listing = Begin(payments->ListSku());
    EXPECT_EQ(runtime.AdvanceUntil([&] { return listing.IsDone(); }, 60s, 1s), duration);
    EXPECT_EQ(listing.Get().Error.Error, ListSkuErrorKind::PaymentModuleNotReady);
    EXPECT_EQ(std::ranges::count(store.TakeCalls(), "prices"), 3);
  }

  const auto listing = Begin(payments->ListSku());
  // The first query is already hanging on the silent store. It times out after 10 seconds, and the
  // retry 3 seconds later meets this new answer, hence the 13 seconds below.
  StoreSells({{"store.gems", "0.99", "EUR"}});
  runtime.Advance(13s, 1s);
  EXPECT_EQ(listing.Get().Unwrap().at(0).Loc_price, "EUR 0.99");
}

TEST_F(Catalogue, FailsWithTheErrorThatStoppedIt) {
  payments.Accounts().Core().Hub()->Pay()->Owner().Destroy();
  EXPECT_EQ(MessageOf(List().Error.Exception), "PayAgent not found");
  // The agent is still gone, yet the error is now about the reply: the service's answer is parsed
  // before the store is needed.
  backend.On(kList, Reply::Json("{}"));
  const ListSkuResult unreadable = List();
  EXPECT_EQ(unreadable.Error.Error, ListSkuErrorKind::UnknownError);
  EXPECT_THAT(MessageOf(unreadable.Error.Exception), testing::HasSubstr("Tavimor.Payment.V1.ListSKUReply"));
}

}  // namespace
}  // namespace Tavimor::Testing
