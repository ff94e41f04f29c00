/*
 * Tests how the payment agents pass orders, payment results, purchase histories and prices between
 * the game and the store side. Each test opens one agent on a new hub, calls it as the game would,
 * sends messages back as the Android side would, and reads the outcome from heard, last_order or a
 * returned task. The derived fixtures add what a channel needs: flags and paged answers for Google
 * Play, opened pages for PayerMax, and a window with buttons for the wallet choice. Several
 * outcomes wait for a change of focus or a frame, so the order of these steps is part of what is
 * tested.
 */
#include "agents/channel_test.h"
#include "agents/pay/channel_pay_agents.h"
#include "agents/pay/pay_way_panel.h"
#include "agents/pay/payer_max_agents.h"
#include "base/files.h"
#include "base/json/json.h"
#include "platform/scene/scene.h"
#include "platform/ui/controls.h"
#include "sdkkit/crypt/encrypt_handler.h"
#include "support/player.h"

namespace ViviRor::Agent {
namespace {

using namespace Testing;
using Class = Config::EnginePayAgent;
using Option = BasePayAgent::PayWayOptionType;
using testing::ElementsAre;
using testing::IsEmpty;

class PayAgents : public ChannelTest {
 protected:
  // The subscription belongs to the hub that Start has just made, so it is added after Start and
  // again for each agent.
  void Open(Class agent, Config::Parameters params = {}, TestHub::Stage stage = TestHub::Stage::Inited) {
    Start({{.Class = agent, .Params = std::move(params)}}, stage);
    Hub()->Callback().onPay.Add([this](const auto& order, PayState state, auto) {
      last_order = order;
      // An order without an id is recorded as a dash and an id without content as nothing, which
      // keeps "Fail -" and "Fail " apart. An event that carries no order at all would throw in
      // value().
      heard.push_back(EnumName(state) + " " + order.value().orderId.value_or("-"));
    });
  }

  Ref<BasePayAgent> Pay() { return Hub()->Pay(); }
  void Send(std::string message, std::string argument = {}) { Hub().Send(Pay(), message, argument); }

  // Ends with the focus regained, so an agent that waits for the player to return sees a full
  // round of leaving and coming back.
  void ComeBack() {
    runtime->SetFocus(false);
    runtime->SetFocus(true);
  }

  static Texts StoreIds(const Task<std::vector<ParamPay>>& history) {
    Texts ids;
    for (const ParamPay& order : history.Get()) ids.push_back(order.channelOrderId.value_or("-"));
    return ids;
  }

  Texts heard;
  std::optional<ParamPay> last_order;
};

TEST_F(PayAgents, EachAddsItsChannelsDataToAnOrder) {
  // The last column names the Android method whose answer, always the text java here, goes into
  // the order's data. Where it is blank, the agent builds the data from the user info alone or
  // adds none.
  for (const auto& [agent, json, asked] : Rows<Class, std::string, std::string>{
           {Class::BaiDuPayAgent, R"({"userId":"u"})", ""},
           {Class::UCPayAgent, R"({"accountId":"u"})", ""},
           {Class::ByteDancePayAgent, R"({"risk_control_info":"java","sdk_open_id":"u"})", "getRiskControlInfo"},
           {Class::Game7723PayAgent,
            R"({"userID":"u","roleID":"r","roleName":"Ann","roleLevel":"9","serverID":"s","serverName":"East"})", ""},
           {Class::KuaiShouPayAgent,
            R"({"channelId":"java","userId":"u","roleId":"r","roleName":"Ann","roleLevel":"9","serverId":"s",)"
            R"("serverName":"East"})",
            "callGetChannelId"},
           {Class::ShangYouPayAgent, R"({"account":"third","third_account":"u","role_id":"r","extra":"java"})",
            "callGetPrePayInfo"},
           {Class::BiliBiliPayAgent, "", ""},
           {Class::Game4399PayAgent, "", ""},
           {Class::GooglePlayPayAgent, "", ""},
           {Class::GlobalAggregationAgent, "", ""}}) {
    SCOPED_TRACE(EnumName(agent));
    Open(agent);
    Hub()->userInfo = {"u", "third", "name", "s", "East", "r", "Ann", "9"};
    Hub().Answer(Pay(), asked, "java");

    const auto result = Pay()->callPrePayInfo({}).Get();
    EXPECT_EQ(result.PayWayOptionType, Option::Select);
    // Parsing and writing the text again removes the layout, so only keys, values and their order
    // are compared.
    EXPECT_EQ(result.Extra ? Json::Parse(*result.Extra).ToString() : "", json);

    Pay()->callPay("7", "gem", "Gem", 600, "x");
    Pay()->callConfirmPaySuccess("store-7");
    Texts calls{R"(callPay("7", "gem", "Gem", "600", "x"))", R"(callConfirmPaySuccess("store-7"))"};
    // The channel's question belongs to callPrePayInfo, which ran before callPay, so it must be
    // the first recorded call.
    if (!asked.empty()) calls.insert(calls.begin(), asked + "()");
    EXPECT_EQ(Hub().Calls(Pay()), calls);
  }
}

TEST_F(PayAgents, WhatIsNotKnownGoesOutAsNull) {
  // Before linking there is neither a user nor a scripted answer. Both keys must still be present,
  // with null as their value; the raw text is compared here, layout included.
  Open(Class::ByteDancePayAgent, {}, TestHub::Stage::Created);
  EXPECT_EQ(Pay()->callPrePayInfo({}).Get().Extra, "{\n  \"risk_control_info\": null,\n  \"sdk_open_id\": null\n}");
}

TEST_F(PayAgents, TheFirstReadableHistoryAfterARequestAnswersIt) {
  for (const Class agent : {Class::BiliBiliPayAgent, Class::Game4399PayAgent, Class::ShangYouPayAgent}) {
    SCOPED_TRACE(EnumName(agent));
    Open(agent);
    // No request is open yet, so this history must be dropped and not kept for the request that
    // follows.
    Send("recvHistoryOrders", R"([{"orderId":"early"}])");
    const auto history = Pay()->callGetHistoryOrders("42");
    EXPECT_THAT(Hub().Calls(Pay()), ElementsAre(R"(callGetHistoryOrders("42"))"));
    // An object is not a list of orders. It must leave the request open instead of answering or
    // failing it.
    Send("recvHistoryOrders", "{}");
    EXPECT_FALSE(history.IsDone());

    // The store's orderId goes into channelOrderId, with the number 12 turned into text, and extra
    // is not taken over. An entry without fields still counts as an order.
    Send("recvHistoryOrders", R"([{"orderId":12,"productId":"gem","extra":"x"},{}])");
    // The request is already answered, so this later list must not change its result.
    Send("recvHistoryOrders", "[]");
    EXPECT_THAT(history.Get(), ElementsAre(ParamPay{.productId = "gem", .channelOrderId = "12"}, ParamPay()));

    // Here the answer arrives while the call to Android is still running, so the agent must have
    // its request in place before it makes that call.
    Hub().Android().On(Pay()->Owner().Name(), "callGetHistoryOrders", [&](const auto&) {
      Pay()->recvHistoryOrders("[]");
      return nullptr;
    });
    EXPECT_THAT(Pay()->callGetHistoryOrders("42").Get(), IsEmpty()) << "answered inside the call";
  }
}

TEST_F(PayAgents, Game4399ReportsEverySuccessOnceThePlayerIsBack) {
  Open(Class::Game4399PayAgent);
  // The order id is the part before the first semicolon. Successes are held back until the player
  // returns, while the cancellation below is reported at once.
  Send("recvPaySuccess", "1;gem;x");
  Send("recvPaySuccess", "2;gem;x");
  Send("recvPayCancel", "3");
  runtime->SetFocus(false);
  EXPECT_THAT(heard, ElementsAre("Cancel 3"));

  ComeBack();
  // The first return empties the list of waiting successes, so a second return must not report
  // them again.
  ComeBack();
  EXPECT_THAT(heard, ElementsAre("Cancel 3", "Success 1", "Success 2"));

  Send("recvLoopOrder", "2");
  Pay()->callConsumeAllOrders();
  // This goes to a Java class of its own, so it does not appear among the agent's calls and is
  // looked up under that class name.
  Pay()->callShowHistoryOrder({"a", "b"});
  EXPECT_THAT(Hub().Calls(Pay()), ElementsAre(R"(callLoopOrder("2"))", "callConsumeAllOrders()"));
  const auto shown = Hub().Android().Calls("com.tavimorsdk.purchaserecorder.PurchaseManager", "showInfos");
  EXPECT_THAT(shown.at(0).Arguments.at(1).As<Texts>(), ElementsAre("a", "b"));
}

TEST_F(PayAgents, HuaWeiRefusesToRestore) {
  // The agent stands alone, without a hub, so the refusal cannot depend on the Android side.
  HuaWeiOVSPayAgent agent;
  EXPECT_THROW(agent.callRestoreAllUnConsumeProducts(""), NotSupportedError);
  EXPECT_THROW(agent.callRestoreOrder({}), NotSupportedError);
}

class GooglePlay : public PayAgents {
 protected:
  GooglePlay() { Open(Class::GooglePlayPayAgent); }

  // Sets a flag of the agent by its name. The tests use it to move the agent between a store that
  // is still sending and one that has finished.
  void SetField(std::string_view field, bool value) { Pay()->Set(field, value); }

  /// The Android side takes the request, and begins to send.
  Task<std::vector<ParamPay>> RequestHistory() {
    auto history = Pay()->callGetHistoryOrders("42");
    // While this flag is false and a request is open, a further call for the history joins that
    // request.
    SetField("hasSendPurchaseFinish", false);
    return history;
  }

  Task<GooglePlayPayAgent::MetaResult> RequestPrices() {
    // The order matters: results are expected in the order of this request, not in that of the
    // store's answer.
    Pay()->callRequestProductInfo({{"gem"}, {"gone"}, {"dust"}});
    return Pay()->callGetMetaProductsInfo();
  }

  static Texts Prices(const Task<GooglePlayPayAgent::MetaResult>& request) {
    const auto result = request.Get();
    Texts prices{result.isOk ? "ok" : "failed"};
    // Failed results go through here too, so they must carry an empty list; without one, value()
    // would throw.
    for (const auto& meta : result.Data.value()) prices.push_back(meta.id + " " + meta.price + meta.isoCurrencyCode);
    return prices;
  }

  // The list deliberately differs from the request: dust comes before gem, and gone has no
  // metadata and therefore no price.
  static constexpr const char* kProducts = R"([
      {"id":"dust","metadata":{"isoCurrencyCode":"EUR","localizedPrice":0.995}},
      {"id":"gem","receipt":"proof-of-payment","metadata":{"isoCurrencyCode":"USD","localizedPrice":19.99}},
      {"id":"gone"}])";
};

TEST_F(GooglePlay, OnlyAPurchaseWithAnOrderIsASuccess) {
  // A numeric orderId becomes text, and an object in extra is kept as its JSON text.
  Send("recvPaySuccess",
       R"({"orderId":7,"productId":"gem","purchaseToken":"t","channelOrderId":"GPA","extra":{"a":1}})");
  EXPECT_EQ(last_order, (ParamPay{"7", "gem", "t", "GPA", R"({"a":1})"}));
  Send("recvPaySuccess", R"({"orderId":"","extra":"lost"})");
  // The agent replaces the extra of a purchase without a usable order id by its own reason and
  // error code.
  EXPECT_EQ(last_order->extra, R"({"Reason":"Has A Legacy Order Need To Band!","ErrorCode":10001})");
  Send("recvPaySuccess", R"({"orderId":null})");
  Send("recvPaySuccess", "");
  EXPECT_EQ(last_order, ParamPay());

  Hub()->Callback().onRestoreSuccess.Add(
      [&](const auto& order, auto) { heard.push_back(order ? "restored" : "none"); });
  // A restore message without content must not reach the subscriber, which would otherwise have
  // added the entry none.
  Send("recvRestoreOrder", "");
  Send("recvRestoreOrder", R"({"orderId":"8"})");
  EXPECT_THAT(heard, ElementsAre("Success 7", "Fail ", "Fail -", "Unknown -", "restored"));
}

TEST_F(GooglePlay, PricesArriveWithTheEndOfTheList) {
  const auto first = RequestPrices();
  Send("recvProductInfoSuccess", kProducts);
  // Neither this message nor the next one ends the list, so both requests stay open until the
  // entry with isFinish arrives.
  Send("recvProductInfoSuccess", "");
  Send("recvProductInfoSuccess", "no new product to request");
  const auto second = Pay()->callGetMetaProductsInfo();
  EXPECT_FALSE(first.IsDone());

  Send("recvProductInfoSuccess", R"([{"isFinish":true}])");
  // The result follows the request, so gem comes before dust, and gone is left out for want of a
  // price. The price 0.995 is shown as 0.99.
  const Texts prices{"ok", "gem 19.99USD", "dust 0.99EUR"};
  EXPECT_EQ(Prices(first), prices);
  EXPECT_EQ(Prices(second), prices);
  EXPECT_TRUE(runtime.Log().Contains(R"("receipt":"***")"));
  EXPECT_FALSE(runtime.Log().Contains("proof-of-payment"));

  const auto third = Pay()->callGetMetaProductsInfo();
  SetField("hasFetchProductFinish", true);
  // The same text was ignored earlier. Now that the flag marks the list as complete, it answers
  // the open request from the prices already received.
  Send("recvProductInfoSuccess", "no new product to request");
  EXPECT_EQ(Prices(third), prices);
  EXPECT_EQ(Prices(Pay()->callGetMetaProductsInfo()), prices) << "without asking the store";
}

TEST_F(GooglePlay, ARequestForPricesThatCannotBeAnsweredFails) {
  EXPECT_THAT(Prices(Pay()->callGetMetaProductsInfo()), ElementsAre("failed")) << "no products were named";
  // Each row fails a request of its own. The last argument is well-formed JSON and must fail all
  // the same, rather than leave the request open.
  for (const auto& [message, argument] :
       Rows<std::string, std::string>{{"recvSdkNotInit", ""},
                                      {"recvProductInfoSuccess", R"([{"receipt":"proof-of-payment")"},
                                      {"recvProductInfoSuccess", R"({"receipt":"proof-of-payment"})"},
                                      {"recvProductInfoSuccess", "null"},
                                      {"recvProductInfoSuccess", R"([{"metadata":{"localizedPrice":30000000}}])"}}) {
    const auto request = RequestPrices();
    Send(message, argument);
    EXPECT_THAT(Prices(request), ElementsAre("failed")) << argument;
  }
  EXPECT_FALSE(runtime.Log().Contains("proof-of-payment"));

  // No message is sent after this, so the request has to fail by itself when the SDK is not ready.
  Pay()->SetSdkInited(false);
  EXPECT_THAT(Prices(RequestPrices()), ElementsAre("failed"));
}

TEST_F(GooglePlay, EachHistoryWaitsForItsOwnCount) {
  EXPECT_THROW(Pay()->callGetHistoryOrders("42").Get(), InvalidOperationError) << "the store is busy";
  // Set by hand only once. RequestHistory clears it on every use, so the agent itself must set it
  // again when a history is complete.
  SetField("hasSendPurchaseFinish", true);

  const auto none = RequestHistory();
  // An entry with orderId -1 is a marker, not an order: its extra tells how many orders belong to
  // the history. A count of 0 completes it at once.
  Send("recvHistoryOrders", R"([{"orderId":"-1","extra":"0"}])");
  EXPECT_THAT(StoreIds(none), IsEmpty());

  const auto marker_last = RequestHistory();
  Send("recvHistoryOrders", R"([{"channelOrderId":"a"}])");
  // This call comes in the middle of the transfer and must also receive order a, which had arrived
  // before it.
  const auto joined = Pay()->callGetHistoryOrders("42");
  Send("recvHistoryOrders", R"([{"channelOrderId":"b"},{"orderId":"-1","extra":"2"}])");
  EXPECT_THAT(StoreIds(marker_last), ElementsAre("a", "b"));
  EXPECT_THAT(StoreIds(joined), ElementsAre("a", "b"));

  const auto marker_first = RequestHistory();
  // A count that is not a number is ignored, and the request keeps waiting for a usable marker.
  Send("recvHistoryOrders", R"([{"orderId":"-1","extra":"many"}])");
  // The marker asks for 3 orders and only c and d come with it, so the task stays open until e
  // arrives. Orders a and b of the previous history must not count.
  Send("recvHistoryOrders", R"([{"orderId":"-1","extra":"3"},{"channelOrderId":"c"},{"channelOrderId":"d"}])");
  EXPECT_FALSE(marker_first.IsDone());
  Send("recvHistoryOrders", R"([{"channelOrderId":"e"}])");
  EXPECT_THAT(StoreIds(marker_first), ElementsAre("c", "d", "e"));
}

TEST_F(GooglePlay, OrdersStayInTheCacheUntilTheyAreConfirmed) {
  const auto path = runtime->Folders().Data / "OCahce.txt";
  // Confirming an order when there is no cache must not create the file.
  Pay()->callConfirmPaySuccess("a");
  EXPECT_FALSE(FileExists(path));

  // Unreadable content must not stop the next save; the cache then starts again from an empty
  // list.
  ReplaceFile(path, "damaged");
  runtime->Settings().OrderCacheKey = "other";
  Pay()->callSaveOrder2KeyChain({{.ThirdPartyOrderId = "a"}, {"gem", "b", "token", "7", DateTime(2024, 5, 1)}});
  // Order a is saved twice but removed once below. Had the second save added another copy, one
  // could remain in the file next to b.
  Pay()->callSaveOrder2KeyChain({{.ThirdPartyOrderId = "a"}});
  Pay()->callConsumeChannelOrder("a");
  EXPECT_EQ(Json::Parse(Util::EncryptHandler::Decrypt(ReadFileText(path), "other")).ToString(),
            R"({"orderList":[{"ProductId":"gem","ThirdPartyOrderId":"b","PurchaseToken":"token","OrderId":"7",)"
            R"("Created_at":"2024-05-01T00:00:00+00:00","Extra":null}]})");
}

class PayerMax : public PayAgents {
 protected:
  Texts opened;
  // Declared after opened, so it is destroyed first and its callback cannot outlive the list it
  // writes to.
  Subscription browser = runtime.Device().UrlOpened.Subscribe([this](const auto& url) { opened.push_back(url); });
};

TEST_F(PayerMax, OpensThePageAndCountsEachReturnAsASuccess) {
  Open(Class::GlobalAggregationAgent);
  // No page has been opened yet, so this return must not count as a payment; heard is still empty
  // further down.
  ComeBack();
  Pay()->callSetExtra("PayerMax");
  Pay()->callPay("7", "gem", "Gem", 600, R"({"redirectUrl":"https://pay.example.test/7"})");
  EXPECT_THAT(opened, ElementsAre("https://pay.example.test/7"));
  EXPECT_THAT(heard, IsEmpty());
  ComeBack();
  // The agent does not pair a return with a payment: after one opened page, each return adds
  // another success, and none of them names an order.
  ComeBack();
  EXPECT_THAT(heard, ElementsAre("Success -", "Success -"));

  // On this route, product requests, consumption and history are answered without Android. Prices
  // succeed but carry no data.
  Pay()->callRequestProductInfo({{"gem"}});
  Pay()->callConsumeChannelOrder("7");
  EXPECT_THAT(Pay()->callGetHistoryOrders("").Get(), IsEmpty());
  const auto prices = Pay()->callGetMetaProductsInfo().Get();
  EXPECT_TRUE(prices.isOk && !prices.Data);
  EXPECT_THAT(Hub().Calls(Pay()), IsEmpty());

  // After the switch the request behaves as on Google Play when no products were named, and fails.
  Pay()->callSetExtra("GooglePlay");
  EXPECT_FALSE(Pay()->callGetMetaProductsInfo().Get().isOk) << "the list of the other route was not kept";
}

TEST_F(PayerMax, AnOrderWithoutAPageFailsAtOnce) {
  Open(Class::GlobalAggregationAgent);
  Pay()->callSetExtra("");
  for (const char* extra : {"", "{}", R"({"redirectUrl":""})"}) Pay()->callPay("7", "gem", "Gem", 600, extra);
  // Text that is not JSON raises an error to the caller and reports no failure, which is why heard
  // holds three entries for four payments.
  EXPECT_THROW(Pay()->callPay("7", "gem", "Gem", 600, "<html>"), Json::SyntaxError);
  EXPECT_THAT(heard, ElementsAre("Fail -", "Fail -", "Fail -"));
  EXPECT_THAT(opened, IsEmpty());
}

TEST_F(PayerMax, TheStandAloneAgentOpensItsPlaceholder) {
  Open(Class::PayerMaxPayAgent);
  // The extra is not JSON here and the call still goes through, since this agent opens the
  // configured address and does not read one from the order.
  Pay()->callPay("7", "gem", "Gem", 600, "x");
  EXPECT_THAT(opened, ElementsAre(runtime->Settings().PayerMaxPlaceholderUrl));
}

class PayWayChooser : public PayAgents {
 protected:
  Task<BasePayAgent::PrePayResult> Launch() {
    auto choice = Pay()->callPrePayInfo({});
    // Gives the window one frame to come up before the player looks for its buttons.
    runtime.Frame();
    return choice;
  }

  static Texts Wallets() {
    Texts labels;
    // Only buttons below Center are listed. The button that closes the window lies outside, so an
    // empty list can still go with a window that closes.
    for (const auto& button : Player::At("Center")->AllBelow<Ui::Button>()) labels.push_back(button->Label()->Value());
    return labels;
  }

  static Texts Icons() {
    Texts pictures;
    for (const auto& button : Player::At("Center")->AllBelow<Ui::Button>())
      pictures.push_back(button->Owner().Require<Ui::Image>()->Picture);
    return pictures;
  }

  std::string Outcome(const Task<BasePayAgent::PrePayResult>& choice) {
    // A click is only noted at first; the frame turns it into the result, and reading the task
    // before that would be too early.
    runtime.Frame();
    const auto result = choice.Get();
    return (result.PayWayOptionType == Option::Select ? "Select" : "Cancel") + result.Extra.value();
  }
};

TEST_F(PayWayChooser, OffersTheConfiguredWalletsAndCanAlwaysBeClosed) {
  // The number is a sum of 1 for the first wallet, 2 for the second and 4 for the third, so 6 = 2
  // + 4 leaves out the first. Text that is not a number offers none.
  for (const auto& [ways, wallets] : Rows<std::string, Texts>{{"7", {"微信App支付", "支付宝App支付", "QQ钱包App支付"}},
                                                              {"6", {"支付宝App支付", "QQ钱包App支付"}},
                                                              {"0", {}},
                                                              {"", {}},
                                                              {"all", {}}}) {
    Open(Class::PingXXPayAgent, {{"payway", ways}});
    const auto choice = Launch();
    EXPECT_EQ(Wallets(), wallets) << ways;
    Player::Click("BackButton");
    EXPECT_EQ(Outcome(choice), R"(Cancel{"Channel":"","ClientIp":""})");
    EXPECT_FALSE(Player::Sees("ContentNode"));
  }
}

TEST_F(PayWayChooser, ShowsTheIconsOfTheAtlasAndWarnsOnceForEachButtonWithoutIt) {
  constexpr const char* kMissing = "路径ArtAsset/Atlas/PayWayAtlas下的图集资源不存在，请检查!!!!";
  const std::filesystem::path atlas = runtime->Folders().Package / "atlases/ArtAsset/Atlas/PayWayAtlas.json";
  Open(Class::PingXXPayAgent, {{"payway", "7"}});
  // The agent stays open over both rounds. The first finds no atlas file; the second finds one
  // that lacks the third icon, which leaves that picture blank without a warning.
  for (const auto& [file, icons] : Rows<std::optional<std::string>, Texts>{
           {std::nullopt, {"", "", ""}},
           {R"({"sprites": ["icon_ali", "icon_wx"]})",
            {"ArtAsset/Atlas/PayWayAtlas/icon_wx", "ArtAsset/Atlas/PayWayAtlas/icon_ali", ""}}}) {
    if (file) {
      CreateFolders(atlas.parent_path());
      ReplaceFile(atlas, *file);
    }
    // The log keeps the lines of the earlier round, so only the difference is compared: three
    // buttons give three warnings without the atlas and none with it.
    const int warnings = runtime.Log().Count(kMissing);
    const auto choice = Launch();
    EXPECT_EQ(Icons(), icons);
    EXPECT_EQ(runtime.Log().Count(kMissing) - warnings, file ? 0 : 3);
    // The window's memory outlives it while anyone holds it; its atlas does not.
    const Ref<Module::PingXXPayWayPanel> panel =
        Scene::Instance().Find("PingXXPayWayPanel")->Require<Module::PingXXPayWayPanel>();
    // A weak pointer watches the atlas without keeping it loaded. It is expired from the start
    // when there was no file, and after closing even though panel is still held.
    const std::weak_ptr<const Ui::SpriteAtlas> held = panel->Atlas();
    EXPECT_EQ(held.expired(), !file);
    Player::Click("BackButton");
    EXPECT_EQ(Outcome(choice), R"(Cancel{"Channel":"","ClientIp":""})");
    EXPECT_TRUE(held.expired());
  }
}

TEST_F(PayWayChooser, TheLastClickOfAFrameCounts) {
  // 3 = 1 + 2 offers exactly the two wallets that are clicked below.
  Open(Class::PingXXPayAgent, {{"payway", "3"}});
  const auto choice = Launch();
  Player::Click("支付宝App支付");
  Player::Click("微信App支付");
  EXPECT_FALSE(choice.IsDone());
  EXPECT_EQ(Outcome(choice), R"(Select{"Channel":"wx","ClientIp":""})");
}

TEST_F(PayWayChooser, AWindowThatIsReplacedOrDestroyedCancels) {
  Open(Class::PingXXPayAgent, {{"payway", "3"}});
  const auto replaced = Launch();
  // The second request takes over the window, which cancels the first one and leaves its own
  // choice open.
  const auto destroyed = Launch();
  // A window that is replaced or destroyed cancels with null fields, while the button that closes
  // it cancels with blank ones.
  EXPECT_EQ(Outcome(replaced), R"(Cancel{"Channel":null,"ClientIp":null})");
  EXPECT_FALSE(destroyed.IsDone());

  Scene::Instance().Find("PingXXPayWayPanel")->Destroy();
  EXPECT_EQ(Outcome(destroyed), R"(Cancel{"Channel":null,"ClientIp":null})");
  EXPECT_FALSE(Player::Sees("ContentNode"));
}

}  // namespace
}  // namespace ViviRor::Agent
