#include <gmock/gmock.h>

#include "agents/orders/local_order_module.h"
#include "agents/pay/google_play_pay_agent.h"
#include "agents/register.h"
#include "jvm/real_android.h"
#include "platform/plugins/scripted_plugins.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/register.h"
#include "support/configuration.h"

namespace ViviRor::Agent {
namespace {

using namespace Config;
using namespace Testing;
using Texts = std::vector<std::string>;
using testing::ElementsAre;
using testing::IsEmpty;

/// Channel agents over the sandbox's Android side.
class ChannelsInJvm : public testing::Test {
 protected:
  template <typename Role>
  static Role& Add(std::vector<Role>& role, decltype(Role::engineAgent) agent, AndroidAgentType counterpart) {
    Role& added = role.emplace_back();
    added.engineAgent = agent;
    added.androidAgentInfo = {counterpart};
    return added;
  }

  AgentHub& Launch() {
    PackGameConfig(runtime, config);
    RegisterSdkKit();
    RegisterAgents();
    // As on a device, the activity is there before the first scene.
    UseRealAndroid()
        .FindClass("com.tavimor.sandbox.GameActivity")
        .CallStatic("launch", runtime->Folders().Internal.string());
    runtime->Start([] {});
    runtime.PumpUntil([] { return AgentHub::Instance().androidAgentsCreated && AgentHub::Instance().Inited(); });
    return AgentHub::Instance();
  }

  Texts Restore() {
    Texts orders;
    for (const ParamPay& order : runtime.Await(AgentHub::Instance().Pay()->callGetHistoryOrders("42"))) {
      orders.push_back(order.orderId.value());
    }
    return orders;
  }

  TestRuntime runtime;
  GameConfig config = DefaultGameConfig();
  SdkConfigBuild& build = config.Distro.BuildConfig;
};

TEST_F(ChannelsInJvm, GooglePlaySellsRestoresAndKeepsItsOrdersAcrossARestart) {
  Add(build.payAgentConfigs, EnginePayAgent::GooglePlayPayAgent, AndroidAgentType::GooglePlayPay);
  AgentHub& hub = Launch();
  const auto pay = hub.Pay().As<GooglePlayPayAgent>();
  pay->callSetVarnekUserId("42");
  pay->callSetVarnekPlayerId("43");
  pay->callRequestProductInfo({{"gem"}});
  EXPECT_EQ(runtime.Await(pay->callGetMetaProductsInfo()).Data.value().at(0).price, "19.99");

  std::vector<ParamPay> paid;
  hub.Callback().onPay.Add([&](const auto& order, PayState state, auto) {
    if (state == PayState::Success) paid.push_back(order.value());
  });
  pay->callPay("1", "gem", "Gem", 1999, "{\"note\":\"💎\"}\n");
  runtime.Frame();
  EXPECT_EQ(paid.at(0).extra, "{\"note\":\"💎\"}\n");
  EXPECT_THAT(Restore(), ElementsAre("1"));

  for (const char* order : {"2", "3"}) pay->callPay(order, "gem", "Gem", 1999, "");
  EXPECT_THAT(Restore(), ElementsAre("1", "2", "3"));
  for (const ParamPay& order : paid) pay->callSaveOrder2KeyChain({{.ThirdPartyOrderId = order.channelOrderId}});

  runtime.Restart();
  Launch().Pay()->callConfirmPaySuccess(paid.at(1).channelOrderId.value());
  EXPECT_THAT(Restore(), ElementsAre("1", "3"));
  EXPECT_EQ(GooglePlayPayAgent::LoadOrderCaches().value().orderList.size(), 2U);
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), IsEmpty());
}

// A name or a signature that the two sides spell differently throws.
TEST_F(ChannelsInJvm, TheOtherChannelsFindTheirJavaMethods) {
  for (const auto agent : {EnginePayAgent::Game4399PayAgent, EnginePayAgent::ByteDancePayAgent,
                           EnginePayAgent::KuaiShouPayAgent, EnginePayAgent::ShangYouPayAgent}) {
    Add(build.payAgentConfigs, agent, AndroidAgentType::ShangYouPay);
  }
  Add(build.adAgentConfigs, EngineAdAgent::ShangYouAdAgent, AndroidAgentType::ShangYouAd).ads = {
      {.adName = "chest_ShangYou", .adId = "1"}};
  AgentHub& hub = Launch();

  for (const auto& pay : hub.GetAgents<BasePayAgent>()) {
    runtime.Await(pay->callPrePayInfo({}));
    runtime.Await(pay->callGetHistoryOrders("42"));
    pay->callShowHistoryOrder({"gem"});
    pay->callConsumeAllOrders();
  }
  hub.Pay()->InvokeSdkMethod("recvLoopOrder", "1");
  hub.Ad()->callSetAdPersonalized("1");
  hub.Ad()->callLoadAllAd();
  EXPECT_TRUE(hub.Ad()->callIsAdReady("chest"));
  EXPECT_EQ(Module::LocalOrderModule::OldDirectoryPath(), runtime->Folders().Internal.parent_path());
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), IsEmpty());
}

TEST_F(ChannelsInJvm, TheAdSdkGetsTheOaidAndFromAWorkerTheConsent) {
  build.engineSdks = {{EngineSdkType::ToBidAndroidCN},
                      {EngineSdkType::AndroidOAID},
                      {EngineSdkType::ToBidAndroidGlobal},
                      {EngineSdkType::UMP}};
  for (const auto agent : {EngineAdAgent::ToBidAndroidAdAgent, EngineAdAgent::ToBidGooglePlayAdAgent}) {
    Add(build.adAgentConfigs, agent, AndroidAgentType::None).sdkParams = {{"tobid_appid", EnumName(agent)}};
  }
  Launch();
  Android::JavaBridge::Instance().FindClass("com.google.engine.ump.wrapper.UmpWrapper").SetStatic("gdprState", 1);
  Plugins::ScriptedConsentSdk& consent = Plugins::ScriptedConsentSdk::Instance();
  runtime.PumpUntil([&] { return consent.IsFormOpen(); });
  consent.AnswerForm(true);
  runtime.Settle();
  EXPECT_THAT(Plugins::ScriptedAdSdk::Instance().Calls(),
              ElementsAre("SetDeviceController(sandbox-oaid)", "Start(ToBidAndroidAdAgent)", "SetConsent(1)",
                          "Start(ToBidGooglePlayAdAgent)"));
}

}  // namespace
}  // namespace ViviRor::Agent
