#include "base/encoding.h"
#include "base/url.h"
#include "fixture.h"
#include "platform/runtime/build_settings.h"

namespace Tavimor::Services::Accounts {
namespace {

using Identities = AccountTest;
using BindError = AccountSdk::BindErrorKind;

TEST_F(Identities, AreInspectedAndBoundOnce) {
  accounts.SignIn();
  Hub().Reply(AgentOf(Google), "callLogin", "recvLogin", R"({"token":"google-secret","uid":"g-1","name":"n"})");
  Hub().Reply(AgentOf(Apple), "callLogin", "recvLogin", R"({"identityToken":"apple-secret"})");
  for (const UniversalSdkType type : {Google, Apple}) {
    EXPECT_TRUE(runtime.Await(accounts->Inspect(type)).Unwrap().Ok);
    EXPECT_TRUE(runtime.Await(accounts->Bind(type)).IsOk());
    EXPECT_FALSE(runtime.Await(accounts->Inspect(type)).Unwrap().Ok);
    EXPECT_FALSE(runtime.Await(accounts->Bind(type)).IsOk());
  }
  EXPECT_EQ(State().User.GooglePlay->OpenId, "g-1");
  EXPECT_TRUE(State().User.Apple);

  State().User = {};
  EXPECT_EQ(runtime.Await(accounts->GetUserProfile(AccountSdk::GetUserProfileMode::Local))->User.Id, 0);
  EXPECT_EQ(runtime.Await(accounts->GetUserProfile(AccountSdk::GetUserProfileMode::Remote))->User.GooglePlay->OpenId,
            "g-1");
  EXPECT_THAT(Shown(), IsEmpty());
}

TEST_F(Identities, AndProfilesThatArriveLateDoNotReachTheNextUser) {
  accounts.SignIn();
  backend.StallNext("/UserProfile/GetUserProfile");
  const auto profile = accounts->GetUserProfile(AccountSdk::GetUserProfileMode::Remote).Start();
  runtime.PumpUntil([&] { return backend.StalledCount() == 1; });
  const auto binding = accounts->Bind(Google).Start();
  Hub()->Callback().onLogin.Raise(R"({"token":"google-secret","uid":"g-1"})", AgentOf(Google));
  Manager().Login(Guest, {.Session = {{.Token = "next-token"}}, .User = {{.Id = 42}}, .Player = {{}}});
  backend.Resume();

  EXPECT_THROW(runtime.Await(profile), CancelledError);
  EXPECT_TRUE(runtime.Await(binding).IsOk());
  EXPECT_EQ(State().User.Id, 42);
  EXPECT_FALSE(State().User.GooglePlay);
}

TEST_F(Identities, FailEachInItsOwnWay) {
  EXPECT_THROW((void)accounts->Bind(Unknown), NotSupportedError);
  EXPECT_THROW((void)accounts->Bind(Steam), InvalidOperationError);
  EXPECT_THROW((void)accounts->Inspect(GooglePlay), NotSupportedError);

  Hub().Reply(AgentOf(TapTap), "callLogin", "recvLogin", "{}");
  EXPECT_THROW(runtime.Await(accounts->Bind(TapTap)), NotSupportedError);
  Hub().Reply(AgentOf(Apple), "callLogin", "recvLoginFail");
  EXPECT_EQ(runtime.Await(accounts->Bind(Apple)).Error.Error, BindError::NativeClientError);

  Hub().Reply(AgentOf(Google), "callLogin", "recvLogin", "{}");
  EXPECT_EQ(runtime.Await(accounts->Bind(Google)).Error.Error, BindError(10001));
  EXPECT_FALSE(runtime.Await(accounts->Inspect(Google)).Unwrap().Ok);
  backend.On("*", {.Body = "{ }", .Mishap = Mishap::CutOff});
  EXPECT_EQ(runtime.Await(accounts->Bind(Google)).Error.Error, BindError::Unauthenticated);
}

struct Portal : AccountTest {
  Portal() { accounts.SignIn(); }

  void Go(const std::string& address) {
    TestCore::Page()->Navigate(address);
    runtime.Advance(100ms);
  }
  void Report(const std::string& action, const std::string& json) {
    Go("tavimor://send-message?action-name=" + action + "&data=" + PercentEncode(ReplaceAll(ToBase64(json), "=", "")));
  }
  void Open(void (AccountSdk::*page)() const) {
    (accounts.operator->()->*page)();
    runtime.Advance(100ms);
  }
  static Lines Scripts() { return TestCore::Page()->Now().Scripts; }
};

TEST_F(Portal, GetsTheTokenEscapedAndTheLogDoesNot) {
  const std::string token = Token();
  Web::HeadlessBrowser::Instance().ScriptRequested.Add(
      [&](auto&, auto&) { return Web::ScriptResult{.Data = "session=" + token}; });
  Open(&AccountSdk::BindEmail);
  EXPECT_EQ(TestCore::Page()->Url(),
            "https://account.example.test/loading?redirectTo=/bind-email?distroId=test-distro");
  Go("https://account.example.test/next");
  EXPECT_THAT(Scripts(), ElementsAre(HasSubstr("'session=" + token + "; path=/';")));
  EXPECT_TRUE(runtime.Log().Contains("执行 JS 成功 0"));
  EXPECT_FALSE(runtime.Log().Contains(token));
  TestCore::Page()->PressClose();

  runtime->Settings().TestDomainSuffix = ".example.test";
  Manager().Core->Context->SetToken(R"(a';x('\)");
  Open(&AccountSdk::LogOff);
  EXPECT_THAT(TestCore::Page()->Url(),
              testing::StartsWith("https://account.staging.example.test/loading?redirectTo=/new-logoff-account"));
  const std::string statement = R"(document.cookie = 'session=a\u0027;x(\u0027\u005c; path=/';)";
  EXPECT_THAT(Scripts(), ElementsAre("!document ? window.onload = function() { " + statement + " } : " + statement));
}

TEST_F(Portal, IsTheOnlyOriginThatIsTrusted) {
  Open(&AccountSdk::LogOff);
  for (const char* stranger : {"https://account.example.test.evil.test/", "http://account.example.test/"}) {
    Go(stranger);
    Go("tavimor://refresh-token");
    Go("tavimor://logoff-finished");
  }
  EXPECT_EQ(Scripts().size(), 1u);
  EXPECT_THAT(Shown(), IsEmpty());

  Go("https://account.example.test/done");
  Go("tavimor://refresh-token");
  Go("tavimor://logoff-finished");
  EXPECT_EQ(Scripts().size(), 3u);
  EXPECT_THAT(Shown(), ElementsAre("logout"));
}

TEST_F(Portal, ReportsABindingOnceHoweverThePageCloses) {
  Open(&AccountSdk::BindEmail);
  Open(&AccountSdk::BindEmail);
  Go("tavimor://close");
  EXPECT_THAT(Shown(), ElementsAre("email 2 Cancel"));

  Open(&AccountSdk::BindEmail);
  Report("bind-email-failure", "taken");
  TestCore::Page()->PressClose();
  EXPECT_THAT(Shown(), ElementsAre("email 1 taken"));

  Open(&AccountSdk::BindEmail);
  Report("bind-email-success", "{}");
  EXPECT_EQ(State().User.Email, kEmail);
  Report("bind-email-success", R"({"email":"new@b.cn"})");
  EXPECT_EQ(State().User.Email, "new@b.cn");
  TestCore::Page()->PressClose();
  EXPECT_THAT(Shown(), ElementsAre("email 0 {}", R"(email 0 {"email":"new@b.cn"})"));
}

TEST_F(Portal, LeavesLaterPagesAlone) {
  Open(&AccountSdk::LogOff);
  Go("tavimor://close");
  accounts.Core()->WebViewClient->ShowOrCreateWebview("https://account.example.test/news");
  Open(&AccountSdk::LogOff);
  Go("tavimor://logoff-finished");
  EXPECT_THAT(Scripts(), IsEmpty());
  EXPECT_TRUE(Manager().HasLoggedIn());
}

}  // namespace
}  // namespace Tavimor::Services::Accounts
