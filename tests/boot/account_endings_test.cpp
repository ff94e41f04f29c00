#include <gmock/gmock.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "backend/backend.h"
#include "base/text.h"
#include "boot/launch.h"
#include "boot/service/tavimor_service.h"
#include "gameapi/clients.h"
#include "realname/limits/anti_addiction_poller.h"
#include "support/rows.h"
#include "support/test_accounts.h"

namespace Tavimor::Boot {
namespace {

using namespace Testing;
using namespace Services::Accounts;
using Generated::TavimorSdkClient::TavimorService;
using Sandbox::Reply;
using ViviRor::Config::EngineAccountAgent;
using enum UniversalSdkType;

constexpr const char* kMail = "mailbox-attachments";

ViviRor::Config::GameConfig ConfigWithChannel() {
  auto config = DefaultGameConfig();
  config.Distro.GrantTypes->push_back(std::make_shared<ViviRor::Config::NativeAuthGrantType>("TapTap"));
  return config;
}

/// The facade with accounts, game clients and push messages, before the sandbox's back-end and its Mosquitto, and a
/// guest who is signed in and hears the pushes to their mail receiver.
class GuestWithPushes {
 public:
  GuestWithPushes() {
    backend.Connect(runtime->Settings());
    RegisterAll();
    runtime->Provide<IAccountWindows>(std::make_shared<RecordingWindows>());
    hub.emplace(runtime, std::vector<TestAgent>{{EngineAccountAgent::AndroidAccountAgent, TapTap}},
                ConfigWithChannel());
    sdk = runtime.Await(TavimorService::Bootstrap(SystemLanguage::English)).get();
    sdk->Config->Id = "7";
    sdk->AddAccountsIntegration().AddGameIntegration().AddMessagingIntegration().AddRealNameIntegration();
    sdk->OnMailAttachments.Add([this] { ++mails; });
    logouts = SdkEvents::Instance().LogoutAction.Subscribe(
        [this](bool) { logouts_on_main_thread.push_back(runtime->IsMainThread()); });

    EXPECT_TRUE(runtime.Await(sdk->Accounts->Login(Guest)).IsOk());
    user = Manager().State->User.Id;
    token = Manager().State->Session.Token;
    backend.Push.Push(user, kMail, "for the guest");
    runtime.PumpUntil([&] { return mails == 1; });
    // Without clients, each of its tasks only says so in the log when it falls due.
    RealName::Utils::AntiAddictionPoller::Instance().StartPolling(nullptr, nullptr, 30);
  }

  static AccountStateManager& Manager() { return *AccountStateManager::TryInstance(); }

  /// Waits until the broker has seen the guest's connection end, and then until a push to the guest would have come.
  /// Nor is the guest's play counted any longer.
  void ExpectNothingLeftOfTheGuest() {
    runtime.PumpUntil([&] { return GuestsConnectionEnded(); });
    backend.Push.Push(user, kMail, "for whoever plays next");
    runtime.Log().Clear();
    const size_t asked = backend.Server.Requests().size();
    runtime.Advance(10min, 5s);
    EXPECT_EQ(mails, 1);
    EXPECT_FALSE(runtime.Log().Contains("for whoever plays next"));
    EXPECT_FALSE(runtime.Log().Contains("AntiAddictionPoller")) << "the play-time poller";
    EXPECT_EQ(backend.Server.Requests().size(), asked);
  }

  /// As the broker saw it. The app's client ids begin with the game and the user.
  bool GuestsConnectionEnded() const {
    const std::string client = fmt::format("Client 7_{}_", user);
    return std::ranges::any_of(Split(backend.Push.Broker.Log(), "\n"), [&](const std::string& line) {
      return Contains(line, client) && (Contains(line, " disconnected") || Contains(line, " closed its connection"));
    });
  }

  /// A game request, and any other that follows the ending.
  void ExpectNoRequestWithTheGuestsSession() {
    const size_t asked = backend.Server.Requests().size();
    try {
      runtime.Await(sdk->PlayerDataClient->FetchCurrenciesAsync());
    } catch (const std::exception&) {
      // Without a session the game server refuses, and this is about what it was sent.
    }
    const auto requests = backend.Server.Requests();
    ASSERT_GT(requests.size(), asked);
    for (auto request = requests.begin() + static_cast<std::ptrdiff_t>(asked); request != requests.end(); ++request) {
      EXPECT_FALSE(Contains(request->Headers.Get("Authorization").value_or(""), token)) << request->Path;
    }
    EXPECT_EQ(Manager().Core->Context->Token(), "");
  }

  Sandbox::Backend backend;
  TestRuntime runtime;
  std::optional<TestHub> hub;
  TavimorService* sdk = nullptr;
  std::atomic<int> mails = 0;
  std::vector<bool> logouts_on_main_thread;
  Subscription logouts;
  int64_t user = 0;
  std::string token;
};

TEST(AccountEnding, OfAFailedChannelSignInThatRevokedTheSessionIsALogout) {
  for (const auto& [name, code] :
       Rows<std::string, LoginErrorCode>{{"the player closes the channel's window", LoginErrorCode::NativeClientError},
                                         {"the service refuses the credential", LoginErrorCode::InternalError}}) {
    SCOPED_TRACE(name);
    GuestWithPushes device;
    const TestHub::Agent channel = (*device.hub)->GetAccountAgent(TapTap);
    if (code == LoginErrorCode::NativeClientError) {
      device.hub->Reply(channel, "callLogin", "recvLoginFail", "closed");
    } else {
      device.hub->Reply(channel, "callLogin", "recvLogin", R"({"uid":"tap-7"})");
      device.backend.Server.On("/UserAuth/Login", Reply{.Status = 503});
    }
    EXPECT_EQ(device.runtime.Await(device.sdk->Accounts->Login(TapTap)).Error.Error, code);
    device.runtime.Settle();  // the revocation is not waited for
    EXPECT_EQ(device.backend.Accounts.UserOfToken(device.token), std::nullopt) << "revoked";
    EXPECT_FALSE(GuestWithPushes::Manager().HasLoggedIn());
    EXPECT_THAT(device.logouts_on_main_thread, testing::ElementsAre(true));
    device.ExpectNoRequestWithTheGuestsSession();
    device.ExpectNothingLeftOfTheGuest();
  }
}

TEST(AccountEnding, WithoutALogoutEventEndsThePushesAndNothingElseThatTheGameSees) {
  for (const auto& name : {"forgotten by the SDK", "refused renewal"}) {
    SCOPED_TRACE(name);
    GuestWithPushes device;
    if (name == std::string_view("forgotten by the SDK")) {
      GuestWithPushes::Manager().ExternalLogout();
    } else {
      device.backend.Server.On("/UserProfile/GetUserProfile",
                               Reply::Json(R"({"error":10001,"msg":"no","errordetails":{}})", 400));
      const auto renewal =
          device.sdk->Accounts->Login({.Type = Guest, .AutoRenew = true, .DisableAutoLoginAfterAutoRenew = true});
      EXPECT_EQ(device.runtime.Await(renewal).Error.Error, LoginErrorCode::Unauthenticated);
    }
    EXPECT_FALSE(GuestWithPushes::Manager().HasLoggedIn());
    device.ExpectNothingLeftOfTheGuest();
    EXPECT_THAT(device.logouts_on_main_thread, testing::IsEmpty());
    EXPECT_FALSE(device.runtime.Log().Contains("MessagingClient_Logout"));
  }
}

TEST(AccountEnding, ByAnotherUsersSignInLeavesNothingOfTheEarlierUser) {
  GuestWithPushes device;
  device.backend.Accounts.AddAccount("next@example.test", TestAccounts::kPassword);
  auto& passwords = device.runtime->Get<PasswordAuthService>();
  EXPECT_TRUE(device.runtime.Await(passwords.BaseLogin("next@example.test", TestAccounts::kPassword, true)).Ok);
  EXPECT_NE(GuestWithPushes::Manager().State->User.Id, device.user);
  device.ExpectNothingLeftOfTheGuest();
  EXPECT_THAT(device.logouts_on_main_thread, testing::IsEmpty());
}

}  // namespace
}  // namespace Tavimor::Boot
