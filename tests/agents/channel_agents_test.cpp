/*
 * Checks the channel agents by name registration, forwarded calls, login data and ad selection,
 * and then the locally stored order history with its panel. The agent tests script answers of the
 * Android side, send messages to an agent and compare the recorded calls, the user info and the
 * log. The history tests work on the single LocalOrderModule; launching again starts a new process
 * over the same folders, so whatever is still known afterwards must have come from a file.
 */
#include "agents/channel_agents.h"

#include "agents/channel_test.h"
#include "agents/orders/order_history_panel.h"
#include "base/files.h"
#include "base/json/json.h"
#include "gameside/agent_linker.h"
#include "platform/scene/component_registry.h"
#include "sdkkit/ui/common_ui.h"
#include "support/player.h"

namespace ViviRor::Agent {
namespace {

using namespace Config;
using namespace Testing;
using Module::LocalOrderModule;
using testing::ElementsAre;

using ChannelAgents = ChannelTest;

// The three bases that are not listed, of pay, ad and special agents, exist only as parts of these.
TEST_F(ChannelAgents, TheLinkerMakesEveryClassAvailableByName) {
  // Start, and with it RegisterAgents(), is not called in this test, so the names are expected to
  // come from Link().
  GameSide::AgentLinker::Link();
  for (const std::string name : {"ToBidAndroidAdAgent",    "AndroidAccountAgent",  "AndroidAdAgent",
                                 "AndroidPayAgent",        "AndroidSpecialAgent",  "BaseAccountAgent",
                                 "BaseNativeAgent",        "EmptyAccountAgent",    "EmptyAdAgent",
                                 "EmptyPayAgent",          "EmptySpecialAgent",    "BaiDuPayAgent",
                                 "BiliBiliPayAgent",       "ByteDancePayAgent",    "Game4399AdAgent",
                                 "Game4399PayAgent",       "Game4399SpecialAgent", "Game7723PayAgent",
                                 "GlobalAggregationAgent", "GooglePlayPayAgent",   "GooglePlaySpecialAgent",
                                 "HuaWeiOVSPayAgent",      "KuaiShouPayAgent",     "PayerMaxPayAgent",
                                 "PingXXPayAgent",         "ShangYouAccountAgent", "ShangYouAdAgent",
                                 "ShangYouPayAgent",       "UCPayAgent",           "iOSSpecialAgent",
                                 "ToBidGooglePlayAdAgent"}) {
    const Ref<Node> node = Node::Create();
    node->Attach(ComponentRegistry::Instance().Make("ViviRor.Agent." + name));
    // A new node takes its name from the component attached to it, for example EmptyAdAgent_0.
    EXPECT_EQ(node->Name(), name + "_0");
  }
}

TEST_F(ChannelAgents, SpecialAgentsForwardOnlyWhatTheirChannelOffers) {
  // callReview() reaches Android for Google Play alone, and callCheckUpdate() for neither agent.
  for (const auto& [agent, calls] : Rows<EngineSpecialAgent, Texts>{
           {EngineSpecialAgent::GooglePlaySpecialAgent, {"callReview()"}}, {EngineSpecialAgent::iOSSpecialAgent, {}}}) {
    Start({{agent}});
    Hub()->Special()->callReview();
    Hub()->Special()->callCheckUpdate();
    EXPECT_EQ(Hub().Calls(Hub()->Special()), calls);
  }
}

TEST_F(ChannelAgents, AShangYouLoginFillsTheUserInfoAndKeepsItsDetailOutOfTheLog) {
  Start({{EngineAccountAgent::ShangYouAccountAgent}});
  const auto& user = Hub()->userInfo;
  Texts heard;
  Hub()->Callback().onLogin.Add([&](auto, auto) { heard.push_back("login after " + user.UserId.value_or("nobody")); });
  Hub()->Callback().showUmpPrivacyForm = [&] { heard.emplace_back("form"); };
  Hub()->Callback().onSdkAccountIsNull.Add([&](auto) { heard.emplace_back("no account"); });

  // The names cross over: ChannelUid becomes UserId, while the message's own UserId becomes
  // ThirdPartyUserId.
  Hub().Send(Hub()->Account(), "recvLogin",
             R"({"UserId":"account","ChannelUid":"a","SdkLoginDetail":"open-sesame","ChannelId":23})");
  EXPECT_EQ(user, (Sdk::Agent::Param::UserInfo{.UserId = "a", .ThirdPartyUserId = "account", .Extra = "open-sesame"}));
  // Without a UserId in the message, ThirdPartyUserId is emptied rather than kept from the first
  // login. Extra does keep its first text, and the channel id may also arrive as a string.
  Hub().Send(Hub()->Account(), "recvLogin", R"({"ChannelUid":"b","SdkLoginDetail":"other","ChannelId":"16"})");
  Hub().Send(Hub()->Account(), "recvLogin", "[]");
  EXPECT_EQ(user, (Sdk::Agent::Param::UserInfo{.UserId = "b", .Extra = "open-sesame"}));

  // Login subscribers run before the user info is filled, so each entry names the user of the
  // message before it. The message with a list reports a missing account, still fires onLogin, and
  // leaves user b in place.
  EXPECT_THAT(heard, ElementsAre("login after nobody", "form", "login after a", "form", "no account", "login after b"));
  EXPECT_TRUE(runtime.Log().Contains("setExtra***") && runtime.Log().Contains(R"("Extra": "***")"));
  EXPECT_FALSE(runtime.Log().Contains("open-sesame"));
}

TEST_F(ChannelAgents, ShangYouUsesTheAdsOfTheDevicesSubChannel) {
  // The hub stops before linking, so the test can script the sub-channel id first and call Link()
  // itself.
  Start({{.Class = EngineAdAgent::ShangYouAdAgent,
          .Ads = {{.adName = "chest_OPPO", .adId = "oppo"}, {.adName = "chest__360", .adId = "360"}}}},
        TestHub::Stage::Created);
  const auto ad = Hub()->Ad().As<ShangYouAdAgent>();
  EXPECT_NO_THROW(ad->LinkAgent({})) << "the Android side has no such agent";
  // None of these ids selects a sub-channel. Linking must go through all the same, with the
  // channel name left empty.
  for (const char* id : {"15", "", "oppo"}) {
    Hub().Answer(ad, "callGetChannelId", id);
    EXPECT_NO_THROW(Hub().Link()) << id;
    EXPECT_EQ(ad->GetChannelName(), "") << id;
  }

  // Link() is not repeated, yet the load below follows this new id, so the agent must not hold on
  // to an earlier answer. With 17 only the entry ending in __360 is passed on, and chest_OPPO is
  // left out.
  Hub().Answer(ad, "callGetChannelId", "17");
  ad->callLoadAllAd();
  const auto loaded = Hub().Android().Calls(ad->Owner().Name(), "callLoadAllAd").at(0).Arguments.at(0);
  EXPECT_EQ(Json::Parse(loaded.As<std::string>()).ToString(),
            R"([{"adType":"RewardVideo","adName":"chest__360","adId":"360","sceneId":""}])");

  // Drops the calls made while linking and loading, so that the comparison below sees just the two
  // that follow.
  Hub().Android().ClearCalls();
  int rewards = 0;
  // The game asks for the plain name chest; the agent finds the entry with the channel's suffix
  // and passes its id, 360.
  ad->callShowAd("chest", [&] { ++rewards; }, nullptr, nullptr);
  ad->callSetAdPersonalized("1");
  // The text is rejected before anything is sent, so the recorded calls contain only the valid
  // setting.
  EXPECT_THROW(ad->callSetAdPersonalized("yes"), FormatError);
  EXPECT_THAT(Hub().Calls(ad), ElementsAre(R"(callShowAd("360", "RewardVideo"))", "callSetAdPersonalized(1)"));
  Hub().Send(ad, "recvAdComplete");
  runtime.Frame();
  EXPECT_EQ(rewards, 1);
}

TEST_F(ChannelAgents, Game4399LoadsWithoutAThrottle) {
  Start({{.Class = EngineAdAgent::Game4399AdAgent, .Ads = {{.adName = "chest", .adId = "1"}}}});
  // No time passes between the loads, so a throttle would swallow the later ones. All three must
  // arrive, while the personalization setting leaves no call.
  for (int load = 0; load < 3; ++load) Hub()->Ad()->callLoadAd("chest");
  Hub()->Ad()->callSetAdPersonalized("0");
  EXPECT_EQ(Hub().Calls(Hub()->Ad()), Texts(3, R"(callLoadAd("1", "RewardVideo"))"));
}

// The constructor launches the first process; a test that calls Launch() again plays a restart of
// the app.
class OrderHistory : public ChannelTest {
 protected:
  OrderHistory() { Launch(); }

  void Launch() {
    Start({});
    const RecordingAndroid& android = Hub().Android();
    // The path is found in two steps: the activity returns an object named after the method, and
    // that object's toString gives the folder. Each Start builds a new hub, so these answers have
    // to be set again.
    for (const auto& [method, folder] :
         {std::pair("getFilesDir", runtime->Folders().Internal), std::pair("getDataDir", runtime->Folders().Data)}) {
      android.Answer("activity", method, android.Object(method));
      android.Answer(method, "toString", folder.string());
    }
  }

  static LocalOrderModule& History() { return LocalOrderModule::Instance(); }

  /// The visible labels of each visible row.
  static Texts RowsShown() {
    Texts rows;
    for (const auto& item : Player::At("Content")->AllBelow<Module::OrderItem>()) {
      Texts labels;
      for (const auto& label : item->Owner().AllBelow<Ui::Text>()) labels.push_back(label->Value());
      rows.push_back(Join(labels, "|"));
    }
    return rows;
  }
};

TEST_F(OrderHistory, TakesOverTheOlderFileAndShowsIt) {
  ReplaceFile(runtime->Folders().Data / "historyOrders",
              R"({"orders":[{"orderId":"1","productName":"gem","timeTick":1000,"isPayed":true}]})");
  History().StartPay({.orderId = "2", .productId = "dust"});
  History().RestorePendingOrders();
  // Index 1 is the new order, because the one taken over from the data folder stands first. The
  // combined list is written to the internal folder.
  EXPECT_EQ(Json::Parse(ReadFileText(runtime->Folders().Internal / "historyOrders")).AsArray().at(1).ToString(),
            R"({"orderId":"2","productName":"dust","timeTick":1710475200000,"isPayed":false,"isPending":false})");

  Launch();
  EXPECT_FALSE(Module::OrderHistoryPanel::Show()) << "there is no canvas";
  // Called for its effect: once the canvas exists, Show() can place the panel on it.
  CommonUIUtils::GetSDKCanvas();
  const auto panel = Module::OrderHistoryPanel::Show();
  runtime.Frame();
  // Refreshing a list that is already filled must not double it; two rows are expected below.
  panel->Refresh();
  // Ticks are milliseconds and are shown at UTC+8, so 1000 reads 08:00:01 on the first day, and
  // 1710475200000, which is 04:00 UTC, reads 12:00.
  EXPECT_THAT(RowsShown(),
              ElementsAre("1|1970-01-01 08:00:01|gem|支付成功|已完成", "2|2024-03-15 12:00:00|dust|支付失败|查询"));

  Player::Click("CheckButton");
  EXPECT_TRUE(runtime.Log().Contains("OnClick_CheckOrder : 2"));
  Player::Click("BackButton");
  // A reference to a destroyed component tests as false, so this shows that the button removed the
  // panel.
  EXPECT_FALSE(panel);
}

TEST_F(OrderHistory, AnOrderIsListedOnceAndReachesTheFileOnlyWhenSaved) {
  ReplaceFile(LocalOrderModule::HistoryOrderPath(), "damaged");
  // Order 1 starts twice and must be listed once, at the place of its later start: the expected
  // order is 2, then 1.
  for (const char* id : {"1", "2", "1"}) History().StartPay({.orderId = id});
  History().ConfirmOrder({.orderId = "2"});
  History().ConfirmOrder({.orderId = "unknown"});
  History().Save();
  // This confirmation follows the last Save(), so the next launch must still find order 1 unpaid
  // and pending.
  History().ConfirmOrder({.orderId = "1"});

  Launch();
  std::vector<std::tuple<std::string, bool, bool>> states;
  for (const auto& order : History().orders) states.emplace_back(*order.orderId, order.isPayed, order.isPending);
  EXPECT_THAT(states, ElementsAre(std::tuple("2", true, false), std::tuple("1", false, true)));
}

TEST_F(OrderHistory, TimesCountFromTheEpochAsTheZoneShowedItThen) {
  // The zone is 7:30 ahead of UTC during the first day of 1970 and 8:00 ahead afterwards.
  runtime.Clock().SetZone([](auto instant) { return instant.time_since_epoch() < 24h ? 450min : 480min; });
  History().StartPay({.orderId = "1"});
  const int64_t tick = History().GetOrder("1")->timeTick;
  // The tick is the distance between two local times: 12:00 now and 07:30 at the epoch. That is 30
  // minutes more than the UTC distance, and GetTime must undo it with the same old offset to show
  // 12:00.
  EXPECT_EQ(tick, 1710475200000 + 30 * 60'000);
  EXPECT_EQ(Module::OrderItem::GetTime(tick).ToString("HH:mm"), "12:00");
}

TEST_F(OrderHistory, ThePayingOrderIsForgottenOnceThePlayerHasStayed) {
  // With the time scale at 0, scaled time stands still, so the wait has to run on unscaled time.
  runtime->SetTimeScale(0);
  History().payingOrder = {.orderId = "1"};
  History().RestorePayingOrders(true);
  runtime.Advance(500ms);
  // This stops the wait of the first call. Had its 750 ms kept running, the order would be gone
  // before the last call; instead the full time is counted from there.
  History().RestorePayingOrders(false);
  runtime.Advance(500ms);
  History().RestorePayingOrders(true);
  EXPECT_EQ(runtime.AdvanceUntil([] { return !History().payingOrder; }, 2s, 50ms), 750ms);
}

}  // namespace
}  // namespace ViviRor::Agent
