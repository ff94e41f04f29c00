#include "sdkkit/agent/agent_hub.h"

#include <gmock/gmock.h>

#include "jvm/real_android.h"
#include "sdkkit/files/file_util.h"
#include "sdkkit/register.h"
#include "sdkkit/util/native_util.h"
#include "support/configuration.h"

namespace ViviRor::Agent {
namespace {

using namespace Config;
using namespace Testing;
using Android::JavaObject;
using Texts = std::vector<std::string>;
using testing::ElementsAre;
using testing::IsEmpty;

/// The kit, started from an encrypted configuration over the sandbox's Android side.
class HubInJvm : public testing::Test {
 protected:
  HubInJvm() {
    GameConfig config = DefaultGameConfig();
    SdkConfigBuild& build = config.Distro.BuildConfig;
    build.accountAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::TapTapAccount};
    build.payAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::XiaoMiPay};
    build.adAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::XiaoMiAd};
    build.adAgentConfigs[0].ads = {{.adName = "chest", .adId = "ad-1"}};
    build.specialAgentConfigs.emplace_back().androidAgentInfo = {AndroidAgentType::GooglePlaySpecial};
    PackGameConfig(runtime, config);
    RegisterSdkKit();
    runtime->Start([] {});
    TakeJournal();
  }

  AgentHub& Launch() {
    bridge.FindClass("com.tavimor.sandbox.GameActivity").CallStatic("launch", runtime->Folders().Internal.string());
    runtime.PumpUntil([] { return AgentHub::Instance().Inited(); });
    return AgentHub::Instance();
  }

  Texts TakeJournal() { return bridge.FindClass("com.tavimor.sandbox.Journal").CallStatic<Texts>("take"); }

  TestRuntime runtime;
  Android::JavaBridge& bridge = UseRealAndroid();
};

TEST_F(HubInJvm, LinksItsAgentsAndTurnsInitedOnTheAndroidSidesMessages) {
  runtime.Settle();
  EXPECT_FALSE(AgentHub::Instance().Inited());

  Launch();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("callLinkAgent(AgentHub/AndroidAccountAgent_0)", "callLinkAgent(AgentHub/AndroidPayAgent_0)",
                          "callLinkAgent(AgentHub/AndroidAdAgent_0)", "callSyncAdConfigs()",
                          "callLinkAgent(AgentHub/AndroidSpecialAgent_0)", "callInitSdk()"));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), IsEmpty());
}

TEST_F(HubInJvm, SignsInPaysAndShowsAnAd) {
  AgentHub& hub = Launch();
  Texts heard;
  hub.Callback().onLogin.Add([&](const std::string& payload, auto) { heard.push_back(payload); });
  hub.Callback().onPay.Add(
      [&](const auto& pay, PayState state, auto) { heard.push_back(EnumName(state) + *pay->extra); });

  hub.Account()->callLogin("");
  hub.Pay()->callPay("7", "gem", "Gem", 600, " 💎");
  hub.Ad()->callLoadAllAd();
  EXPECT_TRUE(hub.Ad()->callShowAdOrLoad("chest", [&] { heard.emplace_back("reward"); }, nullptr, nullptr));
  runtime.Frame();
  EXPECT_THAT(heard, ElementsAre(testing::HasSubstr("sandbox-user"), "Success 💎", "reward"));
}

// A name or a signature that the two sides spell differently throws.
TEST_F(HubInJvm, EveryOtherCallFindsItsJavaMethod) {
  AgentHub& hub = Launch();
  hub.callEnterServer("1", "a");
  hub.callCreateRole("1", "a");
  hub.callEnterGame("1", "a", "1");
  hub.callRoleLevelUp("2");
  hub.callShowPrivacy();
  hub.callInitAudioFocusAgent();
  hub.callAbandonAudioFocus();
  hub.callSetGameVersion("2.1");
  EXPECT_TRUE(hub.callCanShowExitDialog() && hub.callRequestAudioFocus());
  EXPECT_THAT((Texts{hub.callGetChannelId(), hub.callGetChannelTag(), hub.callGetProduct(), hub.callGetGameVersion(),
                     hub.callGetOldHistoryOrderList(), hub.callGetPrivacyJsonInfo("unknown")}),
              ElementsAre("sandbox", "sandbox", "sandbox", "2.1", "[]", ""));
  EXPECT_THAT(hub.callGetProtocolsJson(), testing::HasSubstr("modalConfig"));

  for (const char* call : {"callLoginConfirmSuccess", "callSwitchUser", "callVisitorBindAccount",
                           "callShowAccountSetting", "callLogout"}) {
    hub.Account()->InvokeSdkMethod(call, "");
  }
  hub.Account()->callRealNameAuth();
  hub.Account()->callRequestRealName();
  hub.Pay()->callConfirmPaySuccess("7");
  hub.Pay()->callRequestProductInfo({{"gem"}});
  hub.Ad()->callSetAdPersonalized("0");
  hub.Ad()->callEntryAdScenario("chest");
  hub.Ad()->callLoadAd("chest");
  hub.Special()->callPrivacyAgree();
  hub.Special()->callCheckUpdate();
  hub.Special()->callReview();
  hub.Special()->callCustomerService("");
  EXPECT_TRUE(hub.Special()->callCanShowExitDialog());
  EXPECT_EQ(hub.Special()->callGetChannelId(), "sandbox");

  const Ref<BaseNativeAgent> native = Node::Create()->Add<BaseNativeAgent>();
  native->showExitDialog("");
  native->toast("");
  native->InitScreenShotUtil(false);
  EXPECT_EQ(native->getAndroidID().size(), 16U);

  EXPECT_EQ(Util::FileUtil::InternalPersistentPath(), runtime->Folders().Internal);
  EXPECT_TRUE(Util::NativeUtil::Inst().callIsGooglePlayServicesAvailable());
  EXPECT_FALSE(Util::PermissionUtil::CheckPermissions({Util::PermissionUtil::AndroidPermissions::CAMERA}));
  EXPECT_LE(Util::NativeUtil::GetCountryCode().size(), 3U);

  runtime.Frame();
  EXPECT_THAT(TakeJournal(), testing::Contains("callSetAdPersonalized(true)"));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), IsEmpty());
}

TEST_F(HubInJvm, TheDatePickerOpensAtTheDateAndAnswersOnTheUiThread) {
  Launch();
  const CompletionSource<std::pair<DateTime, bool>> picked;
  Util::NativeUtil::Inst().CallShowDatePicker(
      [picked](DateTime date) { picked.TrySetResult(std::pair(date, Runtime::Current().IsMainThread())); },
      DateTime(2024, 2, 29));

  const JavaObject dialogs = bridge.FindClass("android.app.DatePickerDialog");
  runtime.PumpUntil([&] { return static_cast<bool>(dialogs.GetStatic<JavaObject>("showing")); });
  const auto dialog = dialogs.GetStatic<JavaObject>("showing");
  EXPECT_THAT((std::vector{dialog.Get<int>("year"), dialog.Get<int>("month"), dialog.Get<int>("day")}),
              ElementsAre(2024, 1, 29));

  dialog.Call("pick", 2025, 2, 3);
  EXPECT_EQ(runtime.Await(picked.GetTask()), std::pair(DateTime(2025, 3, 3), false));
}

}  // namespace
}  // namespace ViviRor::Agent
