#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/login/login_errors.h"
#include "accounts/sdk/utils/event_system.h"
#include "fixture.h"
#include "platform/ui/localization_table.h"

namespace Tavimor::Services::Accounts {
namespace {

using SignIn = AccountTest;
using Renewal = AccountTest;
using Logout = AccountTest;
using Core::Libs::DataHelper;

std::string Stored(const char* key = "SdkStateCache#test-game") { return DataHelper::Instance().GetString(key, ""); }

TEST_F(SignIn, AGuestKeepsItsAccountThroughTheStoredGuestId) {
  const auto login = accounts->Login(Guest);
  const Subscription early = login.Subscribe([](const auto&) { TestAccounts::Windows().Note("result"); });
  const LoginGenericResult result = runtime.Await(login);
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "login ok Guest", "toast 登录成功", "result", "loaded"));
  EXPECT_EQ(result.Data, Manager().State);
  EXPECT_EQ(backend.Requests().back().Body,
            R"({"loginType":"Guest","credential":"{\"UniqueId\":\")" + State().UniqueId + R"(\",\"guestId\":\"\"}"})");
  EXPECT_TRUE(runtime.Await(login).IsOk());
  EXPECT_EQ(backend.RequestCount(), 1u) << "a late subscriber sends nothing";

  const User first = State().User;
  EXPECT_EQ(Stored("GUEST_ID#test-distro#test-game"), first.NativeUserInfo->Id);
  EXPECT_EQ(Hub()->userInfo.UserId, std::to_string(first.Id));
  accounts->Logout();
  EXPECT_EQ(accounts.SignIn(Guest).Id, first.Id);
}

TEST_F(SignIn, IsStoredInTheFormThatEarlierVersionsRead) {
  backend.On(kLoginPath, Reply::Json(R"({"session":{"token":"secret-token","expire":1709886600},"isNewUser":true,
    "user":{"id":"42","createdAt":1709281800,"email":"a@b.cn","apple":{"sub":"s"}},"player":{"id":7},
    "nativeUser":{"type":"TapTap","id":"n"}})"));
  accounts.SignIn(Guest);
  EXPECT_EQ(Stored(), R"({
  "User": {
    "Id": 42,
    "CreatedAt": "2024-03-01T08:30:00+08:00",
    "AccountName": null,
    "Email": "a@b.cn",
    "Phone": null,
    "IsEmailValidated": false,
    "GooglePlay": null,
    "Apple": {
      "sub": "s"
    },
    "AppleGameCenter": {},
    "NativeUserInfo": {
      "type": "TapTap",
      "id": "n"
    },
    "LegacyGateway": null,
    "PlayerId": 7,
    "BetaAccess": false,
    "Banned": false,
    "RemainingBanTime": 0,
    "IsNewUser": true
  },
  "Session": {
    "Token": "secret-token",
    "Expire": "2024-03-08T08:30:00",
    "LoginBy": "Guest"
  }
})");
  Restart();
  EXPECT_EQ(State().Session.Expire.ToUnixSeconds(), 1709886600);

  DataHelper::Instance().SetString("SdkStateCache#test-game", "{damaged");
  Restart();
  EXPECT_FALSE(accounts->HasSession());
  EXPECT_EQ(Token(), "");
}

TEST_F(SignIn, AChannelRevokesOnlyThePreviousSessionAndIgnoresOtherAgents) {
  accounts.SignIn();
  const std::string previous = Token();
  const auto login = accounts->Login(TapTap, "hello").Start();
  Hub().Send(AgentOf(Google), "recvLoginFail", "not asked");
  Hub().Send(AgentOf(Google), "recvLogin", R"({"uid":"stranger"})");
  Hub().Send(AgentOf(TapTap), "recvLogin", R"({"uid":"tap-7","token":"channel-secret"})");
  ASSERT_TRUE(runtime.Await(login).IsOk());
  runtime.Settle();

  EXPECT_THAT(Shown(), ElementsAre("loading 15", "login ok TapTap", "toast 登录成功", "loaded"));
  EXPECT_THAT(Hub().Calls(AgentOf(TapTap)), ElementsAre(HasSubstr("callLoginConfirmSuccess"), R"(callLogin("hello"))",
                                                        HasSubstr(R"("UserId": "tap-7")")));
  EXPECT_EQ(accounts.Service().UserOfToken(previous), std::nullopt);
  EXPECT_EQ(accounts.Service().UserOfToken(Token()), State().User.Id);
}

TEST_F(SignIn, ReportsTheFailureOfAChannel) {
  Hub().Reply(AgentOf(TapTap), "callLogin", "recvLoginFail", "closed");
  const LoginFailure failure = runtime.Await(accounts->Login(TapTap, true)).Error;
  EXPECT_EQ(failure.Error, LoginErrorCode::NativeClientError);
  EXPECT_EQ(ErrorAs<NativeClientException>(failure.Exception)->Reason, "closed");
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "toast 登录失败: DefaultError", "login failed TapTap 10008 ",
                                   "toast 登录失败", "loaded"));
}

TEST_F(SignIn, HearsAChannelThatAnswersInsideTheCall) {
  const auto agent = Hub()->GetAccountAgent(TapTap);
  const auto answerAtOnce = [&](const char* method, const Action& report) {
    Hub().Android().On(agent->Owner().Name(), method, [report](const auto&) {
      report();
      return Android::JavaValue();
    });
  };
  answerAtOnce("callLogin", [&] { Hub()->Callback().onLoginFail.Raise({}, agent); });
  EXPECT_EQ(accounts->Login(TapTap, true).Start().Get().Error.Error, LoginErrorCode::NativeClientError);
  EXPECT_EQ(Shown().back(), "loaded");

  answerAtOnce("callLogin", [&] { Hub()->Callback().onLogin.Raise(R"({"uid":"tap-7"})", agent); });
  EXPECT_TRUE(runtime.Await(accounts->Login(TapTap, true)).IsOk());
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "login ok TapTap", "toast 登录成功", "loaded"));

  answerAtOnce("callLogout", [&] { Hub()->Callback().onLogout.Raise(agent); });
  AccountSdkController::ExternalLogout();
  const Lines shown = Shown();
  EXPECT_EQ(shown.front(), "loading 1");
  EXPECT_THAT(shown, testing::Contains("loaded"));
  EXPECT_EQ(Stored() + Token(), "");
}

TEST_F(SignIn, MapsWhatTheServiceAnswers) {
  for (const auto& [reply, code, event, notice] : Rows<Reply, int, std::string, std::string>{
           {Refuse(2), 0, "2 no", "toast 登录失败: 该账号未注册，请注册后重新登录"},
           {Refuse(5), 10013, "5 no", "toast 登录失败: 服务已停止"},
           {Refuse(10009), 10003, "10009 no", "toast 登录失败: 未知错误"},
           {Refuse(10016, R"({"localizedDetail":""})"), 10016, "10016 no", "toast 登录失败"},
           {Refuse(10004, R"({"reason":"x"})"), 10004, "10004 no", "dialog 登录失败|检测到该账号有异常行为"},
           {Refuse(10004), 10004, "10004 no", "dialog 登录失败|您的账号已冻结了"},
           {Reply::Json(R"({"user":{},"player":{}})"), 10003, "100015 unknown exception",
            "toast 登录失败: 网络异常，请稍后尝试"}}) {
    backend.On(kLoginPath, reply);
    const auto result = runtime.Await(accounts->Login({.Type = Guest, .DisableLoadingScreen = true}));
    EXPECT_EQ(static_cast<int>(result.Error.Error), code);
    EXPECT_THAT(Shown(), ElementsAre("login failed Guest " + event, notice));
    EXPECT_FALSE(Manager().HasLoggedIn());
  }
  EXPECT_EQ(Hub().Calls(AgentOf(TapTap)), Lines(2, R"(callLogout(""))"));
}

TEST_F(SignIn, RefusesWhatCannotWorkBeforeAnyRequest) {
  EXPECT_THROW((void)accounts->Login(Unknown), InvalidOperationError);
  EXPECT_EQ(runtime.Await(accounts->Login(Steam)).Error.Error, LoginErrorCode::InvalidArgument);
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(runtime.Await(accounts->Login(Guest)).Error.Description, "连接失败，请稍后再尝试");
  EXPECT_THAT(Shown(), IsEmpty());

  runtime.Device().SetReachability(NetworkReachability::LocalNetwork);
  Distro().GrantTypes->push_back(std::make_shared<ViviRor::Config::NativeAuthGrantType>("Steam"));
  EXPECT_THROW((void)accounts->Login(Steam), InvalidOperationError);
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "loaded"));
  EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(SignIn, OpensTheLoginViewOnSubscriptionAndTakesItsFirstSignal) {
  accounts.Service().AddAccount(kEmail, kPassword);
  const auto login = accounts->Login();
  EXPECT_THAT(Shown(), IsEmpty());

  const auto closed = login.Start();
  EXPECT_THAT(Shown(), ElementsAre("ShowView", "ShowPasswordLoginUI"));
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  EXPECT_EQ(closed.Get().Error.Error, LoginErrorCode::Cancelled);

  const auto refused = login.Start();
  runtime.Await(AccountSdkController::EmailOrPhoneLogin(kEmail, "wrong-password"));
  EXPECT_EQ(refused.Get().Error.Error, LoginErrorCode::Unauthenticated);
  EXPECT_EQ(refused.Get().Error.Details->At("account"), kEmail);

  const auto accepted = login.Start();
  Shown();
  runtime.Await(AccountSdkController::EmailOrPhoneLogin(kEmail, kPassword));
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "login ok Email", "toast 登录成功", "loaded"));
  EXPECT_EQ(accepted.Get().Data->View.LastLoginAccount, kEmail);
}

TEST_F(SignIn, ABanMarksOnlyTheAccountThatItNames) {
  const auto banned = [&](const std::string& details) {
    backend.On(kLoginPath, Refuse(10004, details));
    runtime.Await(accounts->Login(Guest, false));
    return std::tuple(State().User.Banned, State().User.Id, State().User.RemainingBanTime);
  };
  const int64_t id = accounts.SignIn().Id;
  EXPECT_EQ(banned(R"({"uid":"42","timeLeft":"3600"})"), std::tuple(false, id, 0));
  EXPECT_EQ(banned(R"({"uid":"x","timeLeft":"soon"})"), std::tuple(true, id, -1));
  accounts->Logout();
  EXPECT_EQ(banned(R"({"uid":"42","timeLeft":"3600"})"), std::tuple(true, 42, 3600));
}

TEST_F(SignIn, OffersToWithdrawAPendingDeletion) {
  accounts.Service().RequestDeletion(accounts.SignIn(Guest).Id);
  EXPECT_EQ(runtime.Await(accounts->Login(Guest, false)).Error.Error, LoginErrorCode::AccountDeactivating);
  EXPECT_THAT(Shown(), testing::Contains(HasSubstr("dialog 警告|该账号处于注销确认期")));
  accounts.Windows().Confirm();
  runtime.Settle();
  EXPECT_THAT(Shown(), ElementsAre("loading 3", "loaded", "toast 您的账号已激活成功"));
  EXPECT_TRUE(runtime.Await(accounts->Login(Guest, false)).IsOk());
}

TEST_F(SignIn, FollowsASwitchOfUserInTheChannel) {
  Hub().Send(AgentOf(TapTap), "recvSwitchUser", "opaque-channel-payload");
  runtime.Settle();
  EXPECT_THAT(Shown(), ElementsAre("changed"));
  EXPECT_EQ(State().Session.LoginBy, Game4399);
  Hub().Send(AgentOf(Game4399), "recvLogout");
  EXPECT_FALSE(Manager().HasLoggedIn());
}

/// How the sign-in of the channel's new user fails. The last answers every later sign-in so.
BOOST_DEFINE_ENUM_CLASS(SwitchFailure, TheServiceRefuses, TheRequestTimesOut, TheReplyLacksItsSession)

TEST_F(SignIn, OfAFailedSwitchOfUserEndsTheAccountOnceWhateverTheChannelAnswers) {
  int endings = 0;
  const Subscription counted = SdkEvents::Instance().AccountEnded.Subscribe([&] { ++endings; });
  for (const SwitchFailure failure :
       {SwitchFailure::TheServiceRefuses, SwitchFailure::TheRequestTimesOut, SwitchFailure::TheReplyLacksItsSession}) {
    SCOPED_TRACE(EnumName(failure));
    accounts.SignIn(TapTap);
    endings = 0;
    std::string payload = "next-channel-user";
    switch (failure) {
      case SwitchFailure::TheServiceRefuses:
        payload.clear();  // names nobody
        break;
      case SwitchFailure::TheRequestTimesOut:
        backend.StallNext(kLoginPath);
        break;
      case SwitchFailure::TheReplyLacksItsSession:
        backend.On(kLoginPath, Reply::Json(R"({"user":{"id":"42"},"player":{"id":7}})"));
        break;
    }
    Hub().Send(AgentOf(TapTap), "recvSwitchUser", payload);
    runtime.AdvanceUntil([&] { return !Manager().HasLoggedIn(); }, 200s, 10s);
    EXPECT_THAT(Shown(), ElementsAre("toast 切换账号失败", "change failed"));
    EXPECT_EQ(Hub().Calls(AgentOf(TapTap)).back(), R"(callLogout(""))");
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(endings, 1);

    // The channel's answer to that logout signs nobody out.
    Hub().Send(AgentOf(TapTap), "recvLogout");
    runtime.Settle();
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_EQ(endings, 1);
    backend.Resume();
  }
}

TEST_F(Renewal, RestoresTheUserAfterARestartAndKeepsTheStoredSession) {
  const int64_t id = accounts.SignIn().Id;
  const std::string stored = Stored();
  Restart();
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(State().User.Id, 0);
  EXPECT_EQ(runtime.Await(accounts->Renew(Guest)).Error.Error, LoginErrorCode::Unauthenticated);

  const auto afterRenew = [](bool ok) { TestAccounts::Windows().Note(ok ? "after yes" : "after no"); };
  EXPECT_EQ(runtime.Await(accounts->Login({.Type = Phone, .AfterRenew = afterRenew})).Unwrap()->User.Id, id);
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "renew ok Email renewed", "login ok Email renewed", "loaded",
                                   "toast 登录成功", "after yes"));
  EXPECT_EQ(backend.Requests().back().Body, R"({"grantTypes":["Email","Guest","TapTap"]})");
  EXPECT_EQ(State().CurrentLoginType, Phone);
  EXPECT_EQ(Stored(), stored);
}

TEST_F(Renewal, OfADeadSessionLeadsToAFreshSignInOrClearsTheAccount) {
  accounts.SignIn(Guest);
  backend.On(kProfilePath, Refuse(10001));
  const std::string refused = "renew failed Guest 10001 账号或密码错误";
  EXPECT_TRUE(runtime.Await(accounts->Login(Guest)).IsOk());
  EXPECT_THAT(Shown(),
              ElementsAre("loading 15", refused, "loaded", "loading 15", "login ok Guest", "toast 登录成功", "loaded"));

  EXPECT_FALSE(runtime.Await(accounts->Login({.Type = Guest, .DisableAutoLoginAfterAutoRenew = true})).IsOk());
  EXPECT_THAT(Shown(), ElementsAre("loading 15", refused, "loaded"));
  EXPECT_FALSE(accounts->HasSession());
}

TEST_F(Renewal, TriesThreeTimesASecondApart) {
  accounts.SignIn();
  backend.OnEach(kProfilePath, {Refuse(31), Refuse(100015), Refuse(4)});
  const auto renewal = accounts->Renew().Start();
  EXPECT_EQ(runtime.AdvanceUntil([&] { return renewal.IsDone(); }), 2s);
  EXPECT_EQ(backend.RequestCount(kProfilePath), 3u);
  EXPECT_EQ(renewal.Get().Error.Error, LoginErrorCode::UnExpectError);
  EXPECT_THAT(Shown(), ElementsAre("renew failed Email 0 "));
}

TEST_F(Renewal, GivesUpAfterTenSecondsAndDropsTheLateReply) {
  accounts.SignIn();
  Restart();
  backend.On(kProfilePath, {.Body = R"({"user":{"id":1},"player":{}})", .Mishap = Mishap::Stall});
  const auto renewal = accounts->Renew().Start();
  EXPECT_EQ(runtime.AdvanceUntil([&] { return renewal.IsDone(); }, 60s, 500ms), 10s);
  EXPECT_TRUE(ErrorAs<TimeoutError>(renewal.Get().Error.Exception));
  backend.Resume();
  runtime.Advance(2s, 500ms);
  EXPECT_EQ(backend.RequestCount(kProfilePath), 1u);
  EXPECT_FALSE(Manager().HasLoggedIn());
}

TEST_F(Renewal, DoesNotUndoALogoutThatOvertakesIt) {
  const Reply profile = Reply::Json(R"({"user":{"id":1},"player":{}})");
  Reply stalled = profile;
  stalled.Mishap = Mishap::Stall;
  for (const bool inPause : {false, true}) {
    accounts.SignIn(Guest);
    // An answer that came before the logout had taken effect would rightly renew the session.
    backend.OnEach(kProfilePath, {inPause ? Refuse(31) : stalled, profile});
    const auto login = accounts->Login(Guest).Start();
    if (inPause) runtime.Settle();
    accounts->Logout();
    Shown();
    runtime.Settle();
    backend.Resume();
    runtime.AdvanceUntil([&] { return login.IsDone(); });

    EXPECT_EQ(login.Get().Error.Error, LoginErrorCode::Cancelled);
    EXPECT_THAT(Shown(), ElementsAre(HasSubstr("renew failed"), "loaded"));
    EXPECT_FALSE(Manager().HasLoggedIn() || accounts->HasSession());
  }
}

TEST_F(Renewal, ByTheStateManagerReportsTheServicesOwnCode) {
  const int64_t id = accounts.SignIn().Id;
  EXPECT_TRUE(runtime.Await(Manager().Renew()));
  Restart();
  accounts.Service().Ban(id, 3600);
  EXPECT_FALSE(runtime.Await(Manager().Renew()));
  EXPECT_THAT(Shown(), ElementsAre("renew failed Email 10004 PlayerHasBeenBanned"));
  EXPECT_EQ(State().User.Id, id);
  EXPECT_EQ(State().User.RemainingBanTime, 3600);
  EXPECT_TRUE(accounts->HasSession());
  EXPECT_FALSE(Manager().HasLoggedIn()) << "the banned user and the stored session are held, but nobody signed in";
}

TEST_F(Logout, AsksFirstAndThenClearsTheAccount) {
  accounts.SignIn();
  accounts->Logout([] { TestAccounts::Windows().Note("callback"); }, true);
  accounts.Windows().Cancel();
  EXPECT_TRUE(Manager().HasLoggedIn());
  accounts.Windows().Confirm();
  EXPECT_THAT(Shown(), ElementsAre("dialog 警告|确定退出登录？", "loading 1", "logout", "loaded", "toast 退出登录成功",
                                   "callback"));
  EXPECT_EQ(Stored() + Token(), "");
  EXPECT_EQ(State().User.Email, std::nullopt);
}

TEST_F(Logout, WaitsForTheChannelAlsoAfterADirectRenewalAndHappensOnce) {
  accounts.SignIn(TapTap);
  Restart();
  runtime.Await(accounts->Renew(TapTap)).Unwrap();
  runtime.Await(accounts->Renew(TapTap)).Unwrap();
  Shown();
  accounts->Logout();
  EXPECT_TRUE(Manager().HasLoggedIn());
  Hub().Send(AgentOf(TapTap), "recvLogout");
  Hub().Send(AgentOf(TapTap), "recvLogout");
  EXPECT_THAT(Shown(), ElementsAre("loading 1", "logout", "toast 退出登录成功", "loaded"));
  EXPECT_EQ(Stored() + Token(), "");
}

TEST_F(Logout, OnRefusingPrivacyDropsASessionThatWasNeverRenewed) {
  accounts.SignIn();
  Restart();
  ASSERT_NE(Token(), "");
  Hub().SendToHub("recvDisAgreePrivacy", "terms");
  EXPECT_THAT(Shown(), ElementsAre("refused terms"));
  EXPECT_EQ(Stored() + Token(), "");
}

TEST_F(Logout, FromOutsideRaisesNoEventAndEndsTheAccountOnce) {
  int endings = 0;
  Subscription counted = SdkEvents::Instance().AccountEnded.Subscribe([&] { ++endings; });
  accounts.SignIn();
  AccountSdkController::ExternalLogout();
  EXPECT_THAT(Shown(), ElementsAre("toast 退出登录成功"));
  EXPECT_EQ(endings, 1);

  // The channel answers the logout asked of it, for a session that was restored and for one signed in now.
  for (const bool restored : {true, false}) {
    accounts.SignIn(TapTap);
    if (restored) Restart();
    endings = 0;
    counted = SdkEvents::Instance().AccountEnded.Subscribe([&] { ++endings; });
    AccountSdkController::ExternalLogout();
    Hub().Send(AgentOf(TapTap), "recvLogout");
    runtime.Settle();
    EXPECT_THAT(Shown(), ElementsAre("loading 1", "loaded", "toast 退出登录成功")) << restored;
    EXPECT_FALSE(accounts->HasSession());
    EXPECT_EQ(endings, 1) << restored;
  }
}

/// The roads by which the SDK asks the channel to log out. All but the logout from outside leave the answer to the
/// channel's logout handler.
BOOST_DEFINE_ENUM_CLASS(AskingRoad, TheGamesLogout, AnAgentLogout, ARefusedSignIn, ALogoutFromOutside)

class AskedLogout : public AccountTest {
 protected:
  void Ask(AskingRoad road) {
    switch (road) {
      case AskingRoad::TheGamesLogout:
        accounts->Logout();
        break;
      case AskingRoad::AnAgentLogout:
        AccountSdk::AgentLogout(TapTap);
        break;
      case AskingRoad::ARefusedSignIn:
        // Past a refused renewal, which keeps the session, to a channel's sign-in that names nobody.
        backend.On(kProfilePath, Refuse(10001));
        Hub().Reply(AgentOf(TapTap), "callLogin", "recvLogin", "");
        EXPECT_EQ(runtime.Await(accounts->Login(TapTap, true)).Error.Error, LoginErrorCode::Unauthenticated);
        break;
      case AskingRoad::ALogoutFromOutside:
        AccountSdkController::ExternalLogout();
        break;
    }
  }
  long LogoutsAsked() { return std::ranges::count(Hub().Calls(AgentOf(TapTap)), R"(callLogout(""))"); }
};

/// The logout that the game asks of the channel: how often before the channel answers, and by which login type the
/// player signs in again meanwhile (`Unknown` for not at all).
TEST_F(AskedLogout, EndsOnceTheSessionThatItWasAskedFor) {
  int endings = 0;
  const Subscription counted = SdkEvents::Instance().AccountEnded.Subscribe([&] { ++endings; });
  for (const auto& [asks, between] : Rows<int, UniversalSdkType>{{2, Unknown}, {3, Unknown}, {1, Email}, {1, TapTap}}) {
    SCOPED_TRACE(fmt::format("{} asks, a sign-in between by {}", asks, EnumName(between)));
    accounts.SignIn(TapTap);
    const auto asked = LogoutsAsked();
    for (int ask = 0; ask < asks; ++ask) AccountSdkController::ExternalLogout();
    EXPECT_EQ(LogoutsAsked(), asked + 1);
    EXPECT_EQ(Shown(), Lines(asks, "loading 1"));
    if (between == Email) accounts.SignIn();
    if (between == TapTap) accounts.SignIn(TapTap);
    const bool signedInAgain = between != Unknown;
    Shown();
    endings = 0;

    Hub().Send(AgentOf(TapTap), "recvLogout");
    runtime.Settle();
    EXPECT_EQ(Shown(), signedInAgain ? Lines() : Lines({"loaded", "toast 退出登录成功"}));
    EXPECT_EQ(endings, signedInAgain ? 0 : 1);
    EXPECT_EQ(Manager().HasLoggedIn(), signedInAgain);
    EXPECT_EQ(Stored().empty(), !signedInAgain);
    EXPECT_EQ(State().Session.LoginBy, between);

    // A later report is the channel's own logout again.
    Hub().Send(AgentOf(TapTap), "recvLogout");
    EXPECT_FALSE(Manager().HasLoggedIn());
    Shown();
  }
}

TEST_F(Logout, AskedOfTheChannelAfterAFailedSwitchOfUserLeavesAnyLaterSignInAlone) {
  accounts.SignIn(TapTap);
  Hub().Send(AgentOf(TapTap), "recvSwitchUser", "");  // names nobody
  runtime.Settle();
  ASSERT_FALSE(Manager().HasLoggedIn());
  const int64_t id = accounts.SignIn().Id;
  Shown();
  Hub().Send(AgentOf(TapTap), "recvLogout");
  runtime.Settle();
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_EQ(State().User.Id, id);
}

TEST_F(AskedLogout, ByAnyRoadIsHeardAsItsOwnOnlyForTheSessionThatItWasAskedFor) {
  for (const AskingRoad road : {AskingRoad::TheGamesLogout, AskingRoad::AnAgentLogout, AskingRoad::ARefusedSignIn}) {
    for (const bool signedInBetween : {false, true}) {
      SCOPED_TRACE(fmt::format("{}, a sign-in between: {}", EnumName(road), signedInBetween));
      accounts.SignIn(TapTap);
      Ask(road);
      ASSERT_EQ(Hub().Calls(AgentOf(TapTap)).back(), R"(callLogout(""))");
      ASSERT_TRUE(Manager().HasLoggedIn());
      if (signedInBetween) accounts.SignIn(TapTap);
      Shown();

      Hub().Send(AgentOf(TapTap), "recvLogout");
      runtime.Settle();
      EXPECT_EQ(Shown(), signedInBetween ? Lines() : Lines({"logout", "toast 退出登录成功", "loaded"}));
      EXPECT_EQ(Manager().HasLoggedIn(), signedInBetween);
      Hub().Send(AgentOf(TapTap), "recvLogout");  // the channel's own
      EXPECT_FALSE(Manager().HasLoggedIn());
      Shown();
    }
  }
}

/// The channel answers no ask in time. Where it is asked again, both answers come, one before and one after a new
/// sign-in; else its first report is the answer, and the next its own logout.
TEST_F(AskedLogout, ByAnyRoadIsAskedAgainPastItsTimeAndEndsTheSessionOnceWhicheverAnswerComesFirst) {
  int endings = 0;
  const Subscription counted = SdkEvents::Instance().AccountEnded.Subscribe([&] { ++endings; });
  for (const AskingRoad road : {AskingRoad::TheGamesLogout, AskingRoad::AnAgentLogout, AskingRoad::ARefusedSignIn,
                                AskingRoad::ALogoutFromOutside}) {
    for (const bool askedAgain : {false, true}) {
      SCOPED_TRACE(fmt::format("{}, asked again: {}", EnumName(road), askedAgain));
      accounts.SignIn(TapTap);
      const auto asked = LogoutsAsked();
      Ask(road);
      Ask(road);
      EXPECT_EQ(LogoutsAsked(), asked + 1) << "the second ask waits for the same answer";
      runtime.Advance(AccountStateManager::kLogoutAnswerTime - 1s, 1s);
      Ask(road);
      EXPECT_EQ(LogoutsAsked(), asked + 1);
      runtime.Advance(1s, 1s);
      if (askedAgain) Ask(road);
      EXPECT_EQ(LogoutsAsked(), asked + 1 + askedAgain);
      ASSERT_TRUE(Manager().HasLoggedIn());
      Shown();
      endings = 0;

      Hub().Send(AgentOf(TapTap), "recvLogout");
      runtime.Settle();
      if (road == AskingRoad::ALogoutFromOutside)
        EXPECT_EQ(Shown(), Lines({"loaded", "toast 退出登录成功"}));
      else
        EXPECT_EQ(Shown(), Lines({"logout", "toast 退出登录成功", "loaded"}));
      EXPECT_FALSE(Manager().HasLoggedIn());
      EXPECT_EQ(endings, 1);

      // The other ask's answer, where there was one, leaves a later session alone; the report after it, or the first
      // without one, is the channel's own logout.
      accounts.SignIn(TapTap);
      Shown();
      if (askedAgain) {
        Hub().Send(AgentOf(TapTap), "recvLogout");
        runtime.Settle();
        EXPECT_THAT(Shown(), IsEmpty());
        EXPECT_TRUE(Manager().HasLoggedIn());
      }
      Hub().Send(AgentOf(TapTap), "recvLogout");
      EXPECT_FALSE(Manager().HasLoggedIn());
      Shown();
    }
  }
}

TEST_F(AskedLogout, AgainPastItsTimeByAnotherRoadEndsTheSessionAsTheLaterAsked) {
  for (const auto& [first, later] :
       Rows<AskingRoad, AskingRoad>{{AskingRoad::TheGamesLogout, AskingRoad::ALogoutFromOutside},
                                    {AskingRoad::ALogoutFromOutside, AskingRoad::TheGamesLogout}}) {
    SCOPED_TRACE(fmt::format("{}, then {}", EnumName(first), EnumName(later)));
    accounts.SignIn(TapTap);
    Ask(first);
    runtime.Advance(AccountStateManager::kLogoutAnswerTime, 1s);
    Ask(later);
    Shown();
    Hub().Send(AgentOf(TapTap), "recvLogout");
    runtime.Settle();
    EXPECT_EQ(Shown(), later == AskingRoad::ALogoutFromOutside ? Lines({"loaded", "toast 退出登录成功"})
                                                               : Lines({"logout", "toast 退出登录成功", "loaded"}));
    EXPECT_FALSE(Manager().HasLoggedIn());
  }
}

TEST_F(AskedLogout, ForASessionNoLongerHeldTakesNoReportOfTheChannelOnceItsTimeIsUp) {
  for (const AskingRoad road : {AskingRoad::TheGamesLogout, AskingRoad::AnAgentLogout, AskingRoad::ARefusedSignIn,
                                AskingRoad::ALogoutFromOutside}) {
    SCOPED_TRACE(EnumName(road));
    accounts.SignIn(TapTap);
    Ask(road);
    accounts.SignIn(TapTap);  // over the session asked for, which the channel never answers
    runtime.Advance(AccountStateManager::kLogoutAnswerTime, 1s);
    Shown();
    Hub().Send(AgentOf(TapTap), "recvLogout");
    EXPECT_FALSE(Manager().HasLoggedIn()) << "the channel's own logout";
    EXPECT_THAT(Shown(), testing::Contains("logout"));
  }
}

TEST_F(Logout, AskedOfTheChannelIsAskedAgainForALaterSessionWhereAnEarlierAskWasNeverAnswered) {
  accounts.SignIn(TapTap);
  Hub().Send(AgentOf(TapTap), "recvSwitchUser", "");  // names nobody, and the channel never answers the logout
  runtime.Settle();
  accounts.SignIn(TapTap);
  Shown();
  const auto asked = Hub().Calls(AgentOf(TapTap)).size();
  AccountSdkController::ExternalLogout();
  EXPECT_EQ(Hub().Calls(AgentOf(TapTap)).size(), asked + 1);
  Hub().Send(AgentOf(TapTap), "recvLogout");
  runtime.Settle();
  EXPECT_EQ(Shown(), Lines({"loading 1", "loaded", "toast 退出登录成功"}));
  EXPECT_FALSE(Manager().HasLoggedIn());
}

/// The two roads that end an account without asking whether there is one.
BOOST_DEFINE_ENUM_CLASS(EndingRoad, ARefusedSwitchOfUser, ALogoutFromOutside)

TEST_F(Logout, EndsNoAccountWhereNobodyIsSignedIn) {
  int endings = 0;
  const Subscription counted = SdkEvents::Instance().AccountEnded.Subscribe([&] { ++endings; });
  for (const bool afterALogout : {false, true}) {
    for (const EndingRoad road : {EndingRoad::ARefusedSwitchOfUser, EndingRoad::ALogoutFromOutside}) {
      SCOPED_TRACE(fmt::format("{}, after a logout: {}", EnumName(road), afterALogout));
      if (afterALogout) {
        accounts.SignIn();
        accounts->Logout();
      }
      Shown();
      endings = 0;
      if (road == EndingRoad::ARefusedSwitchOfUser) {
        Hub().Send(AgentOf(TapTap), "recvSwitchUser", "");  // names nobody
        runtime.Settle();
        EXPECT_THAT(Shown(), ElementsAre("toast 切换账号失败", "change failed"));
      } else {
        const int logged = runtime.Log().Count("Logout end");
        AccountSdkController::ExternalLogout();
        EXPECT_THAT(Shown(), ElementsAre("toast 退出登录成功"));
        EXPECT_EQ(runtime.Log().Count("Logout end"), logged + 1);
      }
      EXPECT_EQ(endings, 0);
    }
  }
}

TEST_F(AccountTest, DrivesTheAccountWindow) {
  accounts->ShowUiView().ShowAccountData().ShowCloudInfo().SetCanvasSortingOrder(7).HideUIRightBottom();
  accounts->ShowUIRightBottom().HideUiView().HideAccountInformationBtn();
  accounts->ShowAccountInformationBtn();
  accounts->ShowMsg("hello");
  EXPECT_THAT(Shown(),
              ElementsAre("ShowView", "ClickDataBtn", "ClickInfoBtn", "SetCanvasSortingOrder 7", "HideRightBottom",
                          "ShowRightBottom", "HideView", "HideAccountButton", "ShowAccountButton", "toast hello"));
}

TEST_F(AccountTest, SwitchesTheLanguageOfTheTextsAndOfTheRequests) {
  LocalizationTable& table = LocalizationTable::Instance();
  table.Add(R"({"t":{"Chinese":"中","English":"en"}})");
  const auto label = Node::Create()->Add<Ui::Text>();
  CloudSaveUiUtil::AddLocalize(label, "t");

  accounts->SwitchLanguage(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(label->Value(), "中");
  EXPECT_EQ(Manager().Core->Context->GameLang(), "Chinese");
  accounts->SwitchLanguage("Faroese");
  EXPECT_EQ(label->Value(), "en");
  EXPECT_EQ(Manager().Core->Context->GameLang(), "Faroese");
}

TEST_F(AccountTest, CopesWithAbsentBlocksOfTheConfiguration) {
  using ViviRor::Config::PasswordAuthAccountType;
  const auto config = Manager().Config;
  const auto grant = ViviRor::Config::GrantTypesExtension::GetPasswordAuth(Distro().GrantTypes);
  grant->AllowRegister.reset();
  Distro().AdditionalRules.reset();
  Distro().Profiles->Phone.emplace();
  AccountSdkConfigBuilder::Build(config, [](AccountSdkConfigBuilder& builder) {
    builder.UsePasswordAuthAccountType(PasswordAuthAccountType::Phone).UseComplexPasswordCheck(true);
    builder.DisableProfileFieldByPasswordAccountType(PasswordAuthAccountType::Email);
  });
  EXPECT_TRUE(Distro().AdditionalRules->UseComplexPasswordCheck);
  EXPECT_EQ(Distro().Profiles->Phone->Editable, ViviRor::Config::EditableKind::Always);
  EXPECT_FALSE(Distro().Profiles->Email || grant->AllowRegister);

  const AccountStateManager manager(accounts.Core().Shared(), config);
  EXPECT_EQ(manager.State->View.RegisterPlaneType, RegisterPlaneType::Email);
  EXPECT_TRUE(manager.AcceptLoginType(Phone));
  EXPECT_FALSE(manager.AcceptLoginType(Email) || manager.AcceptRegisterType(Phone));
  Distro().GrantTypes.reset();
  EXPECT_TRUE(manager.OnlyLoginByOAuth());
  EXPECT_FALSE(manager.AcceptLoginType(Guest));
}

TEST(NoSecretInTheLog, IsFoundWhereTheSecretStandsAsAValueAndNotInsideALongerNumber) {
  const std::string code = "545736";
  for (const auto& [secret, line, count] :
       Rows<std::string, std::string, int>{{code, "Current ThreadID:15654573608839907039", 0},
                                           {code, "code a545736 and 5457361", 0},
                                           {code, "545736", 1},
                                           {code, "sent {\"code\":\"545736\"}", 1},
                                           {code, "验证码545736，请查收", 1},
                                           {code, "id 15654573608839907039 code=545736", 1},
                                           // An end that is no letter or digit is bounded by itself.
                                           {"Lamp-42!", "password Lamp-42!and more", 1},
                                           {"-orchid42", "pass:x-orchid42", 1},
                                           {"-orchid42", "pass:x-orchid421", 0}}) {
    LogCapture log;
    log.Add({.Text = line});
    EXPECT_EQ(log.CountValue(secret), count) << line;
  }
}

TEST(GatewayException, IsReadFromJsonOrNotAtAll) {
  EXPECT_EQ(GatewayException::TryParse(R"({"ok":false,"errorCode":10004})")->ErrorCode,
            GatewayErrorCode::PlayerHasBeenBanned);
  EXPECT_FALSE(GatewayException::TryParse("<html>"));
}

}  // namespace
}  // namespace Tavimor::Services::Accounts
