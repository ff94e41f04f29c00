#include <gmock/gmock.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/password/account_sdk_controller.h"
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
constexpr const char* kPhone = "13800138000";

/// What comes before the account ends: each registration changes the login status, and none the user. The last is
/// answered only once another user has signed in over the guest, and that user's account is the one that ends.
BOOST_DEFINE_ENUM_CLASS(Before, Nothing, ARegistrationByEmail, ARegistrationByPhoneWithAWrongCode, ARegistrationByPhone,
                        ARegistrationAnsweredAfterAnotherSignIn)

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
    HearTheUser("for the guest");
  }

  /// Waits for a push to the user who is signed in, and counts their play.
  void HearTheUser(const std::string& push) {
    const int heard = mails;
    backend.Push.Push(user, kMail, push);
    runtime.PumpUntil([&] { return mails == heard + 1; });
    // Without clients, each of its tasks only says so in the log when it falls due.
    RealName::Utils::AntiAddictionPoller::Instance().StartPolling(nullptr, nullptr, 30);
  }

  /// By password, over the guest.
  void SignInAnotherUser() {
    backend.Accounts.AddAccount("next@example.test", TestAccounts::kPassword);
    auto& passwords = runtime->Get<PasswordAuthService>();
    EXPECT_TRUE(runtime.Await(passwords.BaseLogin("next@example.test", TestAccounts::kPassword, true)).Ok);
    EXPECT_NE(Manager().State->User.Id, user);
  }

  static AccountStateManager& Manager() { return *AccountStateManager::TryInstance(); }

  /// Whoever is signed in stays so, with their session, in the status that the registration leaves.
  void Do(Before before) {
    auto& passwords = runtime->Get<PasswordAuthService>();
    switch (before) {
      case Before::Nothing:
        return;
      case Before::ARegistrationByEmail:
        EXPECT_TRUE(runtime.Await(passwords.BaseRegister("new@example.test", "", TestAccounts::kPassword)).Ok);
        break;
      case Before::ARegistrationByPhoneWithAWrongCode:
        EXPECT_FALSE(runtime.Await(passwords.BaseRegister(kPhone, "000000", TestAccounts::kPassword)).Ok);
        break;
      case Before::ARegistrationByPhone:
        EXPECT_TRUE(runtime.Await(passwords.SendSmsCode(kPhone)).Ok);
        EXPECT_TRUE(
            runtime.Await(passwords.BaseRegister(kPhone, backend.Accounts.CodeSentTo(kPhone), TestAccounts::kPassword))
                .Ok);
        break;
      case Before::ARegistrationAnsweredAfterAnotherSignIn: {
        EXPECT_TRUE(runtime.Await(passwords.SendSmsCode(kPhone)).Ok);
        backend.Server.StallNext("/UserAuth/RegisterByPhone");
        Task<Outcome> registration =
            passwords.BaseRegister(kPhone, backend.Accounts.CodeSentTo(kPhone), TestAccounts::kPassword);
        runtime.PumpUntil([&] { return backend.Server.StalledCount() == 1; });
        SignInAnotherUser();
        // From here on the fixture follows that user in the guest's place.
        user = Manager().State->User.Id;
        token = Manager().State->Session.Token;
        HearTheUser("for the next user");
        backend.Server.Resume();
        EXPECT_TRUE(runtime.Await(std::move(registration)).Ok);
        break;
      }
    }
    EXPECT_NE(Manager().State->Status, LoginStatus::LoggedIn);
    EXPECT_EQ(Manager().State->User.Id, user);
    EXPECT_EQ(Manager().State->Session.Token, token);
  }

  /// Waits until the broker has seen the guest's connection end, and then until a push to the guest would have come.
  /// Nor is the guest's play counted any longer.
  void ExpectNothingLeftOfTheGuest() {
    const int heard = mails;
    runtime.PumpUntil([&] { return GuestsConnectionEnded(); });
    backend.Push.Push(user, kMail, "for whoever plays next");
    runtime.Log().Clear();
    const size_t asked = backend.Server.Requests().size();
    runtime.Advance(10min, 5s);
    EXPECT_EQ(mails, heard);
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

/// How the channel sign-in fails, after the session was revoked for it.
BOOST_DEFINE_ENUM_CLASS(Failure, TheWindowIsClosed, TheServiceRefusesTheCredential, TheAgentThrows)

TEST(AccountEnding, OfAFailedChannelSignInThatRevokedTheSessionIsALogout) {
  using enum Before;
  using enum Failure;
  for (const auto& [before, failure] :
       Rows<Before, Failure>{{Nothing, TheWindowIsClosed},
                             {Nothing, TheServiceRefusesTheCredential},
                             {Nothing, TheAgentThrows},
                             {ARegistrationByEmail, TheWindowIsClosed},
                             {ARegistrationByPhoneWithAWrongCode, TheWindowIsClosed},
                             {ARegistrationByPhone, TheServiceRefusesTheCredential},
                             {ARegistrationAnsweredAfterAnotherSignIn, TheWindowIsClosed}}) {
    SCOPED_TRACE(EnumName(failure) + " after " + EnumName(before));
    GuestWithPushes device;
    device.Do(before);
    const TestHub::Agent channel = (*device.hub)->GetAccountAgent(TapTap);
    const auto signIn = [&] { return device.runtime.Await(device.sdk->Accounts->Login(TapTap)).Error.Error; };
    switch (failure) {
      case TheWindowIsClosed:
        device.hub->Reply(channel, "callLogin", "recvLoginFail", "closed");
        EXPECT_EQ(signIn(), LoginErrorCode::NativeClientError);
        break;
      case TheServiceRefusesTheCredential:
        device.hub->Reply(channel, "callLogin", "recvLogin", R"({"uid":"tap-7"})");
        device.backend.Server.On("/UserAuth/Login", Reply{.Status = 503});
        EXPECT_EQ(signIn(), LoginErrorCode::InternalError);
        break;
      case TheAgentThrows:
        device.hub->Android().Throw(channel->Owner().Name(), "callLogin", "no activity");
        EXPECT_THROW(signIn(), Android::JavaError);
        break;
    }
    device.runtime.Settle();  // the revocation is not waited for
    EXPECT_EQ(device.backend.Accounts.UserOfToken(device.token), std::nullopt) << "revoked";
    EXPECT_FALSE(GuestWithPushes::Manager().HasLoggedIn());
    EXPECT_THAT(device.logouts_on_main_thread, testing::ElementsAre(true));
    // Nobody is left for the channel's own logout to sign out.
    device.hub->Send(channel, "recvLogout");
    EXPECT_EQ(device.logouts_on_main_thread.size(), 1u);
    device.ExpectNoRequestWithTheGuestsSession();
    device.ExpectNothingLeftOfTheGuest();
  }
}

TEST(AccountEnding, OfAFailedChannelSignInLeavesASignInThatCameInBetween) {
  GuestWithPushes device;
  const TestHub::Agent channel = (*device.hub)->GetAccountAgent(TapTap);
  const auto channelSignIn = device.sdk->Accounts->Login(TapTap);
  device.runtime.Settle();  // the guest's session is revoked, and the channel's window stays open
  device.SignInAnotherUser();
  const std::string next = GuestWithPushes::Manager().State->Session.Token;

  device.hub->Send(channel, "recvLoginFail", "closed");
  EXPECT_EQ(device.runtime.Await(channelSignIn).Error.Error, LoginErrorCode::NativeClientError);
  EXPECT_TRUE(GuestWithPushes::Manager().HasLoggedIn());
  EXPECT_EQ(GuestWithPushes::Manager().Core->Context->Token(), next);
  EXPECT_NE(device.backend.Accounts.UserOfToken(next), std::nullopt);
  EXPECT_THAT(device.logouts_on_main_thread, testing::IsEmpty());
  device.ExpectNothingLeftOfTheGuest();
}

TEST(AccountEnding, ByASignOutAfterARegistrationIsALogout) {
  using enum Before;
  for (const Before before : {ARegistrationByEmail, ARegistrationByPhoneWithAWrongCode, ARegistrationByPhone,
                              ARegistrationAnsweredAfterAnotherSignIn}) {
    SCOPED_TRACE(EnumName(before));
    GuestWithPushes device;
    device.Do(before);
    EXPECT_TRUE(AccountSdkController::LogoutAll().Ok);
    EXPECT_FALSE(GuestWithPushes::Manager().HasLoggedIn());
    EXPECT_THAT(device.logouts_on_main_thread, testing::ElementsAre(true));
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
  using enum Before;
  for (const Before before :
       {Nothing, ARegistrationByEmail, ARegistrationByPhoneWithAWrongCode, ARegistrationByPhone}) {
    SCOPED_TRACE(EnumName(before));
    GuestWithPushes device;
    device.Do(before);
    device.SignInAnotherUser();
    device.ExpectNothingLeftOfTheGuest();
    EXPECT_THAT(device.logouts_on_main_thread, testing::IsEmpty());
  }
}

}  // namespace
}  // namespace Tavimor::Boot
