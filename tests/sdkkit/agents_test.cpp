/*
 * Tests the hub that creates a game's SDK agents, links them to their Android counterparts and
 * carries messages both ways. TestHub brings a hub to a chosen stage, created, linked or ready,
 * over a recording platform; Send plays a message from the Java side, and Calls lists what went
 * out. Agents have to be created before they can be linked, and the hub counts as started once its
 * account and pay agents have reported. The later tests cover callbacks from worker threads and
 * the queue that brings actions to the main thread.
 */
#include <thread>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "sdkkit/files/file_util.h"
#include "sdkkit/register.h"
#include "support/allocations.h"
#include "support/rows.h"
#include "support/test_hub.h"

namespace ViviRor::Agent {
namespace {

using namespace Config;
using namespace Testing;
using Dispatcher = Sdk::Agent::TavimorMainThreadDispatcher;
using Texts = std::vector<std::string>;
using testing::ElementsAre;
using testing::IsEmpty;

const TestAgent kAccount{EngineAccountAgent::AndroidAccountAgent, UniversalSdkType::TapTap};
// The keys are deliberately out of alphabetical order, so the link test can tell whether
// parameters keep the order in which they were configured.
const TestAgent kPay{EnginePayAgent::AndroidPayAgent, UniversalSdkType::XiaoMi, {{"z", "1"}, {"a", "2"}}};
const TestAgent kAd{.Class = EngineAdAgent::AndroidAdAgent, .Ads = {{AdType::Banner, "rewardvideo", "ad-7", "s"}}};
const TestAgent kSpecial{EngineSpecialAgent::AndroidSpecialAgent};

// The names come in the order in which the hub holds its agents. The number at the end counts
// agents of the same class, which is how two pay agents stay distinct.
Texts AgentNames() {
  Texts names;
  for (const auto& agent : AgentHub::Instance().GetAgents<SdkAgent>()) names.push_back(agent->Owner().Name());
  return names;
}

/// A channel's agent, as another module would write it.
class StorePayAgent : public AndroidPayAgent, public ISdkRestore {
 public:
  // Records the hub seen while the agent is still being created, to be compared with the finished
  // one later.
  void Init() override { HubAtInit = &Hub(); }
  void callConsumeAllOrders() override { Call("callConsumeAllOrders"); }
  void callRestoreAllUnConsumeProducts(const std::string&) override {}
  void callRestoreOrder(const ParamPay&) override {}

  AgentHub* HubAtInit = nullptr;
};

class Agents : public testing::Test {
 protected:
  // The hub finds agent classes by name, so this has to be registered before a test builds a hub
  // that is configured with the store's pay agent.
  Agents() { ComponentRegistry::Instance().RegisterAs<StorePayAgent>("ViviRor.Agent.GooglePlayPayAgent"); }

  /// An action that notes its name in `ran`.
  std::function<void()> Note(std::string name) {
    // An action that runs on another thread adds a suffix to its name, so comparing `ran` with
    // plain names also proves that the actions ran on the main thread.
    return [this, name] { ran.push_back(runtime->IsMainThread() ? name : name + " off the main thread"); };
  }

  // Declared before the runtime and therefore destroyed after it: an action that runs during the
  // runtime's teardown still finds the list.
  Texts ran;
  TestRuntime runtime;
};

TEST_F(Agents, HubStartsBeforeTheFirstSceneWithEmptyAgentsAndOutlivesScenes) {
  PackGameConfig(runtime);
  // Registration must come before Start, because the hub and its empty agents already have to
  // exist when the callback for the first scene runs.
  RegisterSdkKit();
  runtime->Start([] {
    EXPECT_TRUE(Scene::Instance().Find("AgentHub/EmptyPayAgent_0"));
    Scene::Instance().Load(Template("First", "{}"));
  });

  AgentHub& hub = AgentHub::Instance();
  EXPECT_THAT(AgentNames(),
              ElementsAre("EmptyAccountAgent_0", "EmptyPayAgent_0", "EmptyAdAgent_0", "EmptySpecialAgent_0"));
  EXPECT_TRUE(hub.Inited());
  // One creation line, even though a scene was loaded in between, shows that the agents were kept
  // and not built a second time.
  EXPECT_EQ(runtime.Log().Count("Create Agent ViviRor.Agent.EmptyAdAgent : EmptyAdAgent_0"), 1);

  // The flag serves as a marker. After the hub is destroyed, Instance has to return a new one,
  // where the flag is false again and a pay agent exists.
  hub.androidAgentsCreated = true;
  hub.Owner().Destroy();
  EXPECT_FALSE(AgentHub::Instance().androidAgentsCreated);
  EXPECT_TRUE(AgentHub::Instance().Pay());
}

TEST_F(Agents, AreLinkedAtEveryReportAndTheHubWaitsForAccountAndPayOnly) {
  TestHub hub(runtime, {kAccount, kPay, {EnginePayAgent::AndroidPayAgent, UniversalSdkType::UC}, kSpecial},
              DefaultGameConfig(), TestHub::Stage::Created);
  EXPECT_EQ(hub->Pay()->Owner().Name(), "AndroidPayAgent_0");
  EXPECT_EQ(hub->GetPayAgent(UniversalSdkType::UC)->Owner().Name(), "AndroidPayAgent_1");
  EXPECT_FALSE(hub->GetAccountAgent(UniversalSdkType::UC));
  EXPECT_THAT(hub.Android().Calls("activity"), IsEmpty());

  hub.Link();
  // The four agents ask for their counterparts in the order account, pay, pay, special, and the
  // class names use XiaoMi for all of them, whatever type an agent has itself. The SDK is started
  // only after the last request.
  EXPECT_THAT(hub.Android().Calls("activity"),
              ElementsAre(R"(getUnlinkAgent("com.tavimor.sdk.agent.XiaoMiAccountAgent"))",
                          R"(getUnlinkAgent("com.tavimor.sdk.agent.XiaoMiPayAgent"))",
                          R"(getUnlinkAgent("com.tavimor.sdk.agent.XiaoMiPayAgent"))",
                          R"(getUnlinkAgent("com.tavimor.sdk.agent.XiaoMiSpecialAgent"))", "callInitSdk()"));
  EXPECT_THAT(hub.Calls(hub->Pay()),
              ElementsAre("callLinkAgent(\"AgentHub/AndroidPayAgent_0\", \"{\n  \"z\": \"1\",\n  \"a\": \"2\"\n}\")"));

  // The first pay agent alone is not enough, since the second has to report as well. The special
  // agent never reports, and the hub does not wait for it.
  hub.Send(hub->Account(), "recvSdkInitSuccess");
  hub.Send(hub->Pay(), "recvSdkInitSuccess");
  EXPECT_FALSE(hub->Inited());
  hub.Send(hub->GetPayAgent(UniversalSdkType::UC), "recvSdkInitSuccess");
  EXPECT_TRUE(hub->Inited());

  // A repeated report from the Java side links the agents and starts the SDK again; it is not
  // ignored as a duplicate.
  hub.SendToHub("recvAndroidAgentCreated");
  EXPECT_EQ(hub.Calls(hub->Pay()).size(), 2U);
  EXPECT_EQ(hub.Android().Calls("activity", "callInitSdk").size(), 2U);
}

TEST_F(Agents, ANullEntryAMissingClassOrOneOfAnotherRoleMakesNoAgent) {
  // Registers a pay agent under the name of an ad agent, so the class is found but has the wrong
  // role.
  ComponentRegistry::Instance().RegisterAs<StorePayAgent>("ViviRor.Agent.Game4399AdAgent");
  Config::GameConfig config = DefaultGameConfig();
  config.Distro.BuildConfig = Json::Read<Config::SdkConfigBuild>(R"({"adAgentConfigs": [null]})");
  TestHub hub(runtime, {kAccount, {EnginePayAgent::SteamPayAgent}, {EngineAdAgent::Game4399AdAgent}}, config);

  // The special role was not configured and gets its empty agent. Pay was configured but could not
  // be created, so it gets none at all, and callers have to expect a null pay agent. The hub still
  // starts, as there is nothing left to wait for.
  EXPECT_THAT(AgentNames(), ElementsAre("AndroidAccountAgent_0", "EmptySpecialAgent_0"));
  EXPECT_FALSE(hub->Pay());
  EXPECT_TRUE(hub->Inited());
  EXPECT_NO_THROW(hub->Account()->callLoginConfirmSuccess(""));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error),
              ElementsAre("Cannot Find Type ViviRor.Agent.SteamPayAgent",
                          "Class Not Fount: ViviRor.Agent.SteamPayAgent", "Try Create BaseAdAgent with null config"));
}

TEST_F(Agents, AChannelAgentGetsTheHubThatIsCreatingItAndIsFoundByInterface) {
  TestHub hub(runtime, {kPay, {EnginePayAgent::GooglePlayPayAgent}});
  // An agent that asks for the hub during its own Init must get the one under construction. If it
  // did not, a second hub would be created here.
  EXPECT_EQ(Scene::Instance().All<AgentHub>().size(), 1U);
  EXPECT_EQ(hub->GetAgent<StorePayAgent>()->HubAtInit, &AgentHub::Instance());
  EXPECT_THAT(hub->GetInterfaces<ISdkRestore>(), ElementsAre(hub->GetAgent<StorePayAgent>()));
}

TEST_F(Agents, WithoutACounterpartCallsOnlyLog) {
  TestHub hub(runtime, {kSpecial}, DefaultGameConfig(), TestHub::Stage::Created);
  hub.SendToHub("recvAndroidAgentCreated");  // "getUnlinkAgent" answers null

  // An agent without a counterpart stays usable: asking for a value gives nullopt and an unknown
  // message is dropped. Each leaves one line in the log and neither throws.
  EXPECT_FALSE(hub->Special()->Linked());
  EXPECT_EQ(hub->Special()->callGetChannelId(), std::nullopt);
  hub->Special()->InvokeSdkMethod("recvNothing", "");
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error),
              ElementsAre("AndroidSpecialAgent_0 Link Failed : AndroidAgent is Null!",
                          "AndroidSpecialAgent's AndroidAgent not linked, but still try to access it. ",
                          "Method not found : recvNothing in AndroidSpecialAgent"));
}

TEST_F(Agents, RoleReportsMergeIntoTheUserInfoUntilALogout) {
  TestHub hub(runtime);
  hub->callEnterServer("s1", "One");
  // An empty argument does not overwrite what is known: the id stays "s1" while the name becomes
  // "Two". In the same way the level 4 replaces the 3 given on entering, and members that were
  // never set are sent as null.
  hub->callEnterServer("", "Two");
  hub->callEnterGame("3", "Ann", "r9");
  hub->callRoleLevelUp("4");
  EXPECT_EQ(hub.Android().Calls("activity", "callRoleLevelUp").at(0).Arguments.at(0).As<std::string>(), R"({
  "UserId": null,
  "ThirdPartyUserId": null,
  "UserName": null,
  "ServerId": "s1",
  "ServerName": "Two",
  "RoleId": "r9",
  "RoleName": "Ann",
  "RoleLevel": "4",
  "Extra": null
})");

  // The callback reads the user info itself, which proves that the role is cleared before the
  // logout is announced.
  hub->Callback().onLogout.Add([&](const auto&) { ran.push_back(hub->userInfo.RoleId.value_or("no role")); });
  hub->Account()->callLogout("");
  EXPECT_THAT(ran, ElementsAre("no role"));
}

TEST_F(Agents, AWorkerIsDetachedOnEveryWayOutAndOnlyByWhoAttachedIt) {
  TestHub hub(runtime);
  // False on the main thread means that nothing was newly attached, so the caller has nothing to
  // detach.
  EXPECT_FALSE(AgentHub::TryAttachCurrentThreadToJvm());
  std::jthread([&] {
    const auto fail_after_a_nested_call = [&] {
      // The nested call finds the thread already attached and must leave it so, or the toast after
      // it would go out detached. It also shows that a null action is accepted.
      AgentHub::CallJNIWithSafeThread(nullptr);
      hub->toast("hello");
      throw IoError("failed");
    };
    // The exception is expected inside the worker, because one that escapes a thread function ends
    // the process. It has to pass through the wrapper, which still detaches the thread: the count
    // of attached threads is back at 0.
    EXPECT_THROW(AgentHub::CallJNIWithSafeThread(fail_after_a_nested_call), IoError);
  }).join();
  EXPECT_TRUE(hub.Android().Calls("activity", "toast").at(0).Attached);
  EXPECT_EQ(hub.Android().AttachedThreads(), 0);
}

TEST_F(Agents, ALoginGoesOutAndItsOutcomeComesBackWithItsAgent) {
  TestHub hub(runtime, {kAccount, {EnginePayAgent::GooglePlayPayAgent}});
  const Ref<SdkAgent> account = hub->Account();
  hub->Callback().onLogin.Add(
      [&](const auto& payload, const auto& agent) { ran.push_back(agent == account ? payload : "?"); });
  hub->Callback().onLoginFail.Add(
      [&](const SdkError& error, auto) { ran.push_back(error.errorCode + " " + error.message); });

  // Scripts the platform to answer callLogin with recvLogin, so the login below succeeds within
  // the call. The failure that follows is a message of its own, and its plain text gets the code
  // DefaultError.
  hub.Reply(account, "callLogin", "recvLogin", "ticket");
  hub->Account()->callLogin("x");
  hub.Send(account, "recvLoginFail", "refused");
  EXPECT_THAT(ran, ElementsAre("ticket", "DefaultError refused"));

  hub->userInfo.SetUserId("42");
  hub->Account()->callLoginConfirmSuccess("y");
  hub->Account()->callShowAccountSetting("not sent");
  hub->Account()->callLogout("");
  // Confirming a login puts the user info in front of the caller's argument, while the argument
  // for the account settings is not passed on.
  EXPECT_THAT(hub.Calls(account),
              ElementsAre(R"(callLogin("x"))", "callLoginConfirmSuccess(\"" + hub->userInfo.ToString() + "\", \"y\")",
                          "callShowAccountSetting()", R"(callLogout(""))"));
  // Among all these account calls, exactly one makes the pay agent consume its open orders.
  EXPECT_THAT(hub.Calls(hub->Pay()), ElementsAre("callConsumeAllOrders()"));
  // Asking for a logout changes nothing yet. The user id is cleared when the SDK confirms with
  // recvLogout, so a logout that is never confirmed leaves the user in place.
  EXPECT_EQ(hub->userInfo.UserId, "42");
  hub.Send(account, "recvLogout");
  EXPECT_EQ(hub->userInfo.UserId, std::nullopt);
}

TEST_F(Agents, EachPayMessageRaisesItsStateWithTheConvertedOrder) {
  TestHub hub(runtime, {kPay});
  hub->Pay()->callPay("1001", "gold", "Gold", 600, "vip");
  EXPECT_THAT(hub.Calls(hub->Pay()), ElementsAre(R"(callPay("1001", "gold", "Gold", "600", "vip"))"));

  std::pair<std::optional<ParamPay>, PayState> outcome;
  hub->Callback().onPay.Add([&](const auto& pay, PayState state, auto) { outcome = {pay, state}; });
  // The message is split at semicolons into order, product and extra, and a fourth part is
  // dropped. A part that is missing stays unset, whereas ";;" yields three empty strings; the
  // comparison tells the two apart.
  for (const auto& [message, argument, state, pay] : Rows<std::string, std::string, PayState, ParamPay>{
           {"recvPaySuccess",
            "1;gold;vip;more",
            PayState::Success,
            {.orderId = "1", .productId = "gold", .extra = "vip"}},
           {"recvPayFail", "2;gold", PayState::Fail, {.orderId = "2", .productId = "gold"}},
           {"recvPayCancel", "3", PayState::Cancel, {.orderId = "3"}},
           {"recvPayUnknown", ";;", PayState::Unknown, {.orderId = "", .productId = "", .extra = ""}}}) {
    hub.Send(hub->Pay(), message, argument);
    EXPECT_TRUE(outcome.first == pay && outcome.second == state) << message;
  }
}

TEST_F(Agents, ProductRequestsWaitForTheLinkAndLeaveSubscriptionsOut) {
  using enum BasePayAgent::ConsumeType;
  TestHub hub(runtime, {kPay}, DefaultGameConfig(), TestHub::Stage::Created);
  // Asked before the link, the request must be kept and not sent to a missing counterpart, which
  // would log an error. The products go out once the SDK says it is ready: "a,b" as type 0, an
  // empty list as type 1, and the subscription in neither.
  hub->Pay()->callRequestProductInfo({{"a", Consumable}, {"pass", Subscription}, {"b", Consumable}});
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), IsEmpty());

  hub.Link();
  hub.Android().ClearCalls();
  hub.Send(hub->Pay(), "recvInitProductInfos");
  EXPECT_THAT(hub.Calls(hub->Pay()),
              ElementsAre(R"(callRequestProductInfo("0", "a,b"))", R"(callRequestProductInfo("1", ""))"));
}

TEST(AgentParams, LogTextsShowNoToken) {
  // The token is left out of the login text altogether, and the empty email as well. The order
  // text keeps the field but masks its value, so a log still shows that a purchase token was
  // there.
  EXPECT_EQ((ParamLogin{.name = "Alice", .token = "secret", .uid = "1001", .email = ""}.ToString()),
            "ParamLogin name:Alice uid:1001");
  EXPECT_EQ((ParamPay{.orderId = "7", .productId = "gem"}.ToString()), "orderId:7 productId:gem");
  EXPECT_EQ((ParamPay{.orderId = "7", .purchaseToken = "secret", .channelOrderId = "c"}.ToString()),
            "orderId:7 productId: purchaseToken:*** thirdOrderId:c");
}

TEST_F(Agents, AnAdCallbackFromAWorkerRunsOnceOnTheMainThreadInTheNextFrame) {
  TestHub hub(runtime, {kAd});
  const Ref<BaseAdAgent> ad = hub->Ad();
  // A failure that arrives before any ad was shown has no callback to run and must be harmless.
  ad->recvAdFail("ad-7");
  // "Reward Video" finds the ad configured as "rewardvideo", so neither case nor the blank
  // matters.
  ad->callShowAd("Reward Video", Note("complete"), Note("fail"), Note("close"));
  EXPECT_THAT(hub.Calls(ad), ElementsAre(R"(callShowAd("ad-7", "Banner"))"));

  const auto report = [&] {
    ad->recvAdShow("ad-7");
    ad->recvAdComplete("ad-7");
  };
  {
    // Both threads are joined at the end of this block, so the reports are complete before the
    // list is read. It is still empty then, because callbacks wait for the next frame, and two
    // completions lead to a single call.
    const std::jthread first(report), second(report);
  }
  EXPECT_THAT(ran, IsEmpty());
  runtime.Frame();
  EXPECT_THAT(ran, ElementsAre("complete"));

  // The ad has already completed, so a late failure is ignored while the close still comes
  // through. The next show starts afresh with its own callbacks, and null ones among them are
  // allowed.
  hub.Send(ad, "recvAdFail");
  hub.Send(ad, "recvAdClose");
  ad->callShowAd("Reward Video", nullptr, Note("second fail"), nullptr);
  hub.Send(ad, "recvAdFail");
  EXPECT_THAT(ran, ElementsAre("complete", "close", "second fail"));
}

TEST_F(Agents, AnAdThatIsNotReadyIsLoadedAtMostOnceInAThrottleWindow) {
  TestHub hub(runtime, {kAd}, DefaultGameConfig(), TestHub::Stage::Linked);
  const Ref<BaseAdAgent> ad = hub->Ad();
  const auto count = [&](std::string_view method) { return hub.Android().Calls("AndroidAdAgent_0", method).size(); };
  // Compared as parsed JSON, so spacing and the order of members do not matter.
  EXPECT_EQ(
      Json::Parse(hub.Android().Calls("AndroidAdAgent_0", "callSyncAdConfigs").at(0).Arguments[0].As<std::string>()),
      Json::Parse(R"([{"adType": "Banner", "adName": "rewardvideo", "adId": "ad-7", "sceneId": "s"}])"));

  runtime.Advance(20ms);
  // An ad that is not ready reports failure at once and starts loading. That is the first of the
  // two loads counted below.
  EXPECT_FALSE(ad->callShowAdOrLoad("rewardvideo", nullptr, Note("not ready"), nullptr));
  EXPECT_THAT(ran, ElementsAre("not ready"));
  runtime.Advance(1100ms);  // only the hub's fixed steps end a window
  // An unknown name is not refused: it loads with an empty id and the reward video type. It also
  // uses up the new window, so the load of the known ad right after it is swallowed and the count
  // stays at 2.
  ad->callLoadAd("unknown");
  EXPECT_EQ(hub.Calls(ad).back(), R"(callLoadAd("", "RewardVideo"))");
  EXPECT_TRUE(runtime.Log().Contains("Can't  find ad by Name : unknown"));
  ad->callLoadAd("rewardvideo");
  EXPECT_EQ(count("callLoadAd"), 2U);

  hub.Answer(ad, "callIsAdReady", true);
  EXPECT_TRUE(ad->callShowAdOrLoad("rewardvideo", nullptr, Note("not ready"), nullptr));
  EXPECT_EQ(count("callShowAd"), 1U);
}

TEST_F(Agents, TheNativeAgentAnswersTheActivity) {
  TestHub hub(runtime);
  // The native agent sits on a node of its own and is not one of the hub's agents, yet its
  // messages reach the hub's callbacks.
  const Ref<BaseNativeAgent> native = Node::Create()->Add<BaseNativeAgent>();
  hub->Callback().onDetectScreenShot.Add([&](const std::string& path) { ran.push_back(path); });

  hub.Send(native, "recvDetectScreenShot", "/shot.png");
  native->onStartGame("");
  hub.Send(native, "recvConfirmExit");

  EXPECT_THAT(ran, ElementsAre("/shot.png"));
  EXPECT_EQ(Util::FileUtil::ReadFile(runtime->Folders().Data / "order_restore_times"), "0");
  EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(Agents, PostedActionsWaitForTheHubAndRunInOrderWhateverOneOfThemDoes) {
  // These actions are posted while no hub exists. They have to wait in the queue, and a frame
  // without a hub must not run or lose them.
  Dispatcher::ExecuteUpdate([&] { Dispatcher::ExecuteUpdate(Note("posted by an action")); });
  Dispatcher::ExecuteUpdate(Note("first"));
  Dispatcher::ExecuteUpdate(nullptr);
  // The exception is logged once and must not keep the action behind it from running; the null
  // action before it is skipped.
  Dispatcher::ExecuteUpdate([] { throw IoError("broken action"); });
  Dispatcher::ExecuteUpdate(Note("second"));
  runtime.Frame();
  EXPECT_THAT(ran, IsEmpty());

  TestHub hub(runtime, {}, DefaultGameConfig(), TestHub::Stage::Created);
  runtime.Frame();
  // A frame runs the actions that were queued when it began. One posted by an action waits for the
  // next frame, so an action that keeps posting itself cannot hold up a frame for ever.
  EXPECT_THAT(ran, ElementsAre("first", "second"));
  runtime.Frame();
  EXPECT_THAT(ran, ElementsAre("first", "second", "posted by an action"));
  EXPECT_EQ(runtime.Log().Count("broken action"), 1);

  // After the frames above, posting an action without captures and running it has to manage with
  // the memory the queue already has.
  EXPECT_EQ(CountAllocations([&] {
              Dispatcher::ExecuteUpdate([] {});
              runtime.Frame();
            }),
            0);
}

}  // namespace
}  // namespace ViviRor::Agent
