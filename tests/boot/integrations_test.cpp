#include <thread>

#include <gmock/gmock.h>

#include "base/text.h"
#include "boot/game_config.h"
#include "boot/launch.h"
#include "boot/service/tavimor_service.h"
#include "realname/identity/real_name_client.h"
#include "support/rows.h"
#include "support/scripted_broker.h"
#include "support/test_accounts.h"

namespace Tavimor::Boot {
namespace {

using namespace Testing;
using namespace Services::Accounts;
using Generated::TavimorSdkClient::TavimorService;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using Packet = ScriptedBroker::Packet;

constexpr uint8_t kServerBusy = 137;
constexpr uint8_t kAdministrativeAction = 152;

/// The facade after its bootstrap, with the account SDK, before a broker that does as it is told.
class Integrations : public testing::Test {
 protected:
  Integrations() {
    RegisterAll();
    runtime->Provide<IAccountWindows>(std::make_shared<RecordingWindows>());
    runtime->Settings().TrustedRootCertHashes.insert(server.Root().Thumbprint());
    hub.emplace(runtime);
    sdk = runtime.Await(TavimorService::Bootstrap(SystemLanguage::English)).get();
    sdk->Config->Id = "7";
    sdk->AddAccountsIntegration();
  }

  void SignIn(int64_t id) {
    const Services::UserAuthService::LoginReply reply{
        .Session = {{.Token = fmt::format("token-{}", id)}}, .User = {{.Id = id}}, .Player = {{}}};
    sdk->Accounts->StateManager->Login(UniversalSdkType::Guest, reply);
    SdkEvents::Instance().OnLoginResultAction(AccountGenericResult::Ok({}));
  }

  void WaitForLog(std::string_view text, int count = 1) {
    runtime.PumpUntil([&] { return runtime.Log().Count(text) >= count; });
  }

  TestRuntime runtime;
  TestServer server{runtime, "https://api.example.test"};
  ScriptedBroker broker{runtime, runtime->Settings().BrokerHost};
  std::optional<TestHub> hub;
  TavimorService* sdk;
};

TEST_F(Integrations, BuildOptionsChangeTheConfigurationForEverybody) {
  sdk->AddAccountsIntegration([](AccountSdkConfigBuilder& options) { options.UseComplexPasswordCheck(true); });
  EXPECT_TRUE(sdk->Config->Distro.AdditionalRules->UseComplexPasswordCheck);
}

TEST_F(Integrations, TheInternalGatewayServesOnlyHostsOfTheInternalDomain) {
  BuildSettings& settings = runtime->Settings();
  for (const auto& [domain, gateway] :
       Rows<std::string, std::string>{{"", settings.RealNameGateway},
                                      {"ample.test", settings.RealNameGateway},
                                      {"api.example", settings.RealNameGateway},
                                      {"Example.test", settings.InternalRealNameGateway}}) {
    settings.InternalDomain = domain;
    EXPECT_THAT(sdk->AddRealNameIntegration().RealName->Client->BaseUrl(), testing::StartsWith(gateway)) << domain;
  }
}

TEST_F(Integrations, MessagingNeedsANumericGameIdAndTheServersOwnBroker) {
  sdk->Config->Id = "4294967296";
  EXPECT_THROW(sdk->AddMessagingIntegration(), FormatError);
  EXPECT_EQ(sdk->MessagingClient, nullptr);

  ScriptedBroker intranet(runtime, runtime->Settings().IntranetBrokerHost);
  GameBuildConfig::Instance().EndPointType = GameBuildConfig::kIntranetServers;
  sdk->Config->Id = "7";
  sdk->AddMessagingIntegration();
  SignIn(1234);
  intranet.WaitFor(Packet::Connect, 1);
  EXPECT_THAT(intranet.Received(Packet::Connect), ElementsAre(AllOf(HasSubstr("7_1234_"), HasSubstr("token-1234"))));
}

TEST_F(Integrations, EachOfTheUsersTopicsRaisesItsEvent) {
  sdk->AddMessagingIntegration();
  sdk->OnMailAttachments.Add([] { Log::Info("mail event"); });
  sdk->OnGiftCodeAttachments.Add([] { throw Error("a listener's fault"); });
  sdk->OnPayload.Add([] { Log::Info("item event"); });
  SdkEvents::Instance().OnLoginResultAction(AccountGenericResult::Err({}));
  SignIn(1234);
  broker.WaitFor(Packet::Subscribe, 3);
  EXPECT_THAT(broker.Received(Packet::Subscribe),
              ElementsAre(HasSubstr("c/marrowglen/mailbox-attachments/1234"), HasSubstr("c/marrowglen/gift-code/1234"),
                          HasSubstr("c/marrowglen/new-item/1234")));

  runtime.Settle();
  runtime.Log().Clear();
  for (const uint8_t receiver : {1, 2, 3}) broker.SendMessage("any", "news", {receiver});
  WaitForLog("receive Payload");
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Info),
              ElementsAre("receive mail attachments news", "mail event", "receive GiftCode attachments news",
                          "item event", "receive Payload news"));
}

TEST_F(Integrations, ASignInThatWasOvertakenSubscribesToNothing) {
  sdk->AddMessagingIntegration();
  SignIn(1);
  broker.WaitFor(Packet::Subscribe, 3);

  // No frame runs meanwhile, so the second connect gets back to the main thread only after the third has begun.
  for (const size_t user : {2, 3}) {
    SignIn(static_cast<int64_t>(user));
    while (broker.Received(Packet::Connect).size() < user) std::this_thread::yield();
  }
  const auto earlier = std::ssize(broker.Received(Packet::Subscribe));
  runtime.PumpUntil([&] { return Contains(broker.Received(Packet::Subscribe).back(), "new-item/3"); });
  runtime.Settle();
  const auto subscribed = broker.Received(Packet::Subscribe);
  EXPECT_THAT(std::vector(subscribed.begin() + earlier, subscribed.end()), testing::Each(HasSubstr("/3")));
}

TEST_F(Integrations, AFailedAccountChangeEndsTheConnectionAndOpensNone) {
  sdk->AddMessagingIntegration();
  SignIn(1234);
  broker.WaitFor(Packet::Subscribe, 3);

  sdk->Accounts->StateManager->ExternalLogout();
  SdkEvents::Instance().OnAccountChanged(LoginGenericResult::Err({}));
  broker.WaitFor(Packet::Disconnect, 1);
  runtime.Advance(10s, 1s);
  EXPECT_EQ(broker.Received(Packet::Connect).size(), 1u);
  EXPECT_TRUE(runtime.Log().Contains("Nobody is signed in"));
}

TEST_F(Integrations, OnlyAnAdministrativeDisconnectIsASignInElsewhere) {
  std::vector<bool> on_main_thread;
  sdk->AddMessagingIntegration().OnMultiLogin.Add([&] { on_main_thread.push_back(runtime->IsMainThread()); });
  SignIn(1234);
  broker.WaitFor(Packet::Subscribe, 3);
  broker.SendDisconnect(kServerBusy);
  WaitForLog("ServerBusyTrue");
  runtime.AdvanceUntil([&] { return broker.Received(Packet::Subscribe).size() == 6; });
  EXPECT_THAT(on_main_thread, testing::IsEmpty());

  broker.SendDisconnect(kAdministrativeAction);
  WaitForLog("AdministrativeActionTrue");
  runtime.Advance(20s, 1s);
  EXPECT_THAT(on_main_thread, ElementsAre(true));
  EXPECT_EQ(broker.Received(Packet::Connect).size(), 2u);
}

}  // namespace
}  // namespace Tavimor::Boot
