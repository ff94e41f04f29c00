/*
 * Runs the payment feature against the Google Play agent, with messages sent through the hub in
 * place of the Android side. The fixture registers the agents, signs a player in and builds the
 * feature over that account, so `userId` and `service` speak of the same player. Each test starts
 * an operation, sends the message that it waits for, and then checks the result and the calls
 * recorded on the pay agent.
 */
#include "agents/register.h"
#include "payments/fixture.h"

namespace Tavimor::Testing {
namespace {

using namespace ViviRor::Config;

/// The payment feature over the shipped Google Play agent. The test speaks for the Android side.
class OverGooglePlay : public testing::Test {
 protected:
  OverGooglePlay() {
    ViviRor::RegisterAgents();
    GameConfig config = DefaultGameConfig();
    config.Distro.PayTypes = {std::make_shared<NativePaymentType>("GooglePlay")};
    accounts.emplace(
        runtime, std::vector<TestAgent>{{EnginePayAgent::GooglePlayPayAgent, UniversalSdkType::GooglePlay}}, config);
    service.emplace(accounts->Backend(), accounts->Service());
    userId = accounts->SignIn().Id;
    payment = std::make_shared<Feature>(accounts->Core()->HttpClient(), true);
  }

  TestHub& Hub() { return accounts->Core().Hub(); }

  // Settles first so that an operation already started is waiting when the message arrives, and
  // again afterwards so that its outcome can be checked on return.
  void Send(std::string message, std::string argument) {
    runtime.Settle();
    Hub().Send(Hub()->Pay(), std::move(message), std::move(argument));
    runtime.Settle();
  }

  static std::string Purchased(int64_t orderId, std::string_view storeId) {
    return fmt::format(R"({{"orderId":"{}","channelOrderId":"{}","purchaseToken":"{}1","extra":"proof"}})", orderId,
                       storeId, TestStore::kTokenPrefix);
  }

  // Holds for each test here: the purchase token that `Purchased` puts into a message must not
  // reach the log.
  void TearDown() override { EXPECT_FALSE(runtime.Log().Contains(TestStore::kTokenPrefix)); }

  TestRuntime runtime;
  std::optional<TestAccounts> accounts;
  std::optional<PayService> service;
  int64_t userId = 0;
  std::shared_ptr<Feature> payment;
};

TEST_F(OverGooglePlay, PricesThatMissTheFirstAttemptAreShownAndAPurchaseIsConfirmed) {
  const auto listing = payment->ListSku().Start();
  runtime.Settle();
  runtime.Advance(14s, 1s);
  Send("recvProductInfoSuccess",
       R"([{"id":"store.gems","metadata":{"isoCurrencyCode":"USD","localizedPrice":0.99}},{"isFinish":true}])");
  ASSERT_TRUE(listing.IsDone());
  EXPECT_EQ(listing.Get().Unwrap().at(0).Loc_price, "USD 0.99");

  const auto purchase = payment->Purchase(PayService::Gems().Id, 1).Start();
  runtime.Settle();
  const int64_t id = service->OrdersOf(userId).at(0).Id;
  service->MarkPaid(id, "GPA.1");
  Send("recvPaySuccess", Purchased(id, "GPA.1"));
  ASSERT_TRUE(purchase.IsDone());
  EXPECT_EQ(purchase.Get().Unwrap().Id, id);
  EXPECT_EQ(Hub().Calls(Hub()->Pay()).back(), R"(callConfirmPaySuccess("GPA.1"))");
}

TEST_F(OverGooglePlay, AHistoryThatIsTooLateForOneRestoreServesTheNext) {
  const int64_t id = service->Place(userId, PayService::Gems().Id).Id;
  Hub()->Pay()->Set("hasSendPurchaseFinish", true);
  const auto first = payment->RestoreOrders().Start();
  Hub()->Pay()->Set("hasSendPurchaseFinish", false);
  // Arrives after the first restore has started. That restore still ends with the order `Placed`,
  // but the history is kept.
  Send("recvHistoryOrders", "[" + Purchased(id, "GPA.1") + "]");
  runtime.Advance(40s, 10s);
  EXPECT_EQ(first.Get().Unwrap().Orders.at(0).Order.Status, OrderStatus::Placed);

  const auto second = payment->RestoreOrders().Start();
  // "GPA.other" names order 12, which this player does not have, and is confirmed to the store.
  // "GPA.old" has no order id and becomes a legacy order. The entry with order id -1 adds nothing.
  Send("recvHistoryOrders",
       "[" + Purchased(12, "GPA.other") + R"(,{"channelOrderId":"GPA.old"},{"orderId":"-1","extra":"3"}])");
  ASSERT_TRUE(second.IsDone());
  const auto restored = second.Get().Unwrap();
  // Claimed through the "GPA.1" entry of the earlier message, since the second history does not
  // name this order.
  EXPECT_EQ(restored.Orders.at(0).Order.Status, OrderStatus::Claimed);
  EXPECT_FALSE(restored.Orders.at(0).Received);
  ASSERT_EQ(restored.LegacyOrders.size(), 1u);
  EXPECT_EQ(restored.LegacyOrders[0].ThirdPartyOrderId, "GPA.old");
  EXPECT_THAT(Hub().Calls(Hub()->Pay()), testing::Contains(R"(callConfirmPaySuccess("GPA.other"))"));
}

}  // namespace
}  // namespace Tavimor::Testing
