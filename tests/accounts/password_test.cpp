#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/utils/frequent_check_util.h"
#include "fixture.h"

namespace Tavimor::Services::Accounts {
namespace {

using namespace AccountSdkController;

constexpr const char* kNewPassword = "second-77-Secret";
constexpr const char* kTooOften = "操作频繁，请稍后重试";

struct PasswordAccounts : AccountTest {
  PasswordAccounts() {
    CommonUiUtil::Hooks().OpenUrlAction.Add([](const std::string& url) { Note("open " + url); });
    CommonUiUtil::Hooks().WaitSmsTextAction.Add([](float seconds) { Note("wait " + NumberText(seconds)); });
    CloudSaveUiUtil::Hooks().PasswordDiffAction.Add([] { Note("differ"); });
    CloudSaveUiUtil::Hooks().SetRegisteViewAccountAction.Add(
        [](const std::string& account) { Note("suggest " + account); });
  }

  static void Note(const std::string& line) { TestAccounts::Windows().Note(line); }
  /// Lets every freeze of the limiter end.
  void Pause() { runtime.Clock().Advance(61s); }

  std::string SmsCode(const std::string& phone) {
    const auto sent = SendSmsCode(phone);
    accounts.Windows().Confirm();
    EXPECT_TRUE(runtime.Await(sent).Ok);
    return accounts.Service().CodeSentTo(phone);
  }
};

TEST_F(PasswordAccounts, RegisterByPhoneAndResetTheirPasswordWithACode) {
  std::string code = SmsCode(kPhone);
  EXPECT_THAT(Shown(), ElementsAre("dialog 确认手机号码|我们将发送验证码短信到这个号码 +86 13800138000", "loading 15",
                                   "wait 60", "loaded", "toast 验证码已发送"));
  EXPECT_TRUE(runtime.Await(VerifySmsCode(kPhone, code)).Ok);
  Shown();

  runtime.Await(CommonRegiste(kPhone, "wrong-code", kPassword, kPassword));
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "signup failed Phone 2 InvalidArgument", "loaded",
                                   "toast 验证码错误，请重新获取验证码"));
  runtime.Await(CommonRegiste(kPhone, code, kPassword, kPassword));
  EXPECT_THAT(Shown(), ElementsAre("loading 15", "signup ok Phone renewed", "loaded", "toast 注册成功"));
  EXPECT_EQ(State().Status, LoginStatus::RegisteSuccess);
  EXPECT_EQ(Token(), "");

  Pause();
  code = SmsCode(kPhone);
  EXPECT_EQ(runtime.Await(CommonChangePassword(kPhone, kNewPassword, kNewPassword, code)),
            (Outcome{true, "密码修改成功"}));
  EXPECT_FALSE(runtime.Await(EmailOrPhoneLogin(kPhone, kPassword)).Ok);
  EXPECT_TRUE(runtime.Await(EmailOrPhoneLogin(kPhone, std::string(kNewPassword) + " ")).Ok);
}

TEST_F(PasswordAccounts, RegisterByEmailThroughTheLinkInTheMail) {
  const std::string email = "new@vip.163.com";
  EXPECT_TRUE(runtime.Await(CommonRegiste(email, "", kPassword, kPassword)).Ok);
  accounts.Windows().Confirm();
  EXPECT_THAT(Shown(),
              ElementsAre("loading 15", "signup ok Email", HasSubstr("dialog 通知|验证邮件已发送到邮箱：" + email),
                          "loaded", HasSubstr("toast 验证邮件"), "open https://mail.example.test/163"));

  runtime.Await(EmailOrPhoneLogin(email, kPassword));
  EXPECT_THAT(Shown(), ElementsAre("loading 15", HasSubstr("login failed Email 0"),
                                   HasSubstr("dialog 警告|该账号未注册"), "suggest " + email, "loaded"));
  ASSERT_TRUE(accounts.Service().ConfirmMail(email));
  EXPECT_TRUE(runtime.Await(CommonChangePassword(email, kNewPassword, kNewPassword, "")).Ok);
  EXPECT_TRUE(runtime.Await(EmailOrPhoneLogin(email, kPassword)).Ok) << "the reset is not confirmed yet";
}

TEST_F(PasswordAccounts, RefuseBadInputWithoutARequest) {
  accounts.SignIn();
  const size_t requests = backend.RequestCount();
  const std::string weak = "toast 密码不少于八个字符，必须包含字母和数字";
  const std::string differ = "toast 两次输入密码不一致，请检查密码";
  const std::string sixDigits = "toast 请输入您收到的六位数字验证码";
  for (const auto& [flow, shown] : Rows<std::function<Task<Outcome>()>, Lines>{
           {[] { return EmailOrPhoneLogin("who", "abc"); },
            {"login failed Unknown 0 InvalidAccount&Password", "toast 密码长度过短，至少需要6位"}},
           {[] { return EmailOrPhoneLogin("who", "abcdef"); },
            {"login failed Unknown 0 InvalidAccount", "toast 账号格式不正确"}},
           {[] { return EmailOrPhoneLogin(kPhone, std::string(33, 'a')); },
            {"login failed Phone 0 InvalidPassword", "toast 密码长度过长，不能超过32位"}},
           {[] { return EmailOrPhoneLogin(kEmail, "　　　　　　"); },
            {"login failed Email 0 InvalidPassword", "toast 密码格式错误，请确保密码中不含空格"}},
           {DefaultLogin, {"toast 默认登录失败：没有缓存数据"}},
           {[] { return EmailRegiste("who", "", "a", "b"); },
            {"signup failed Email 0 InvalidEmail", "toast 邮箱格式不正确，请输入正确的邮箱格式"}},
           {[] { return EmailRegiste(kEmail, "", "a", "b"); }, {"signup failed Email 0 InvalidPassword", weak}},
           {[] { return EmailRegiste(kEmail, "", kPassword, "b"); },
            {"differ", "signup failed Email 0 PasswordDifferent", differ}},
           {[] { return PhoneRegiste("12", "", kPassword, kPassword); },
            {"signup failed Phone 0 InvalidAccount", "toast 账号格式不正确"}},
           {[] { return PhoneRegiste(kEmail, "", kPassword, kPassword); },
            {"toast 手机号格式不正确，请输入正确的手机号格式"}},
           {[] { return CommonChangePassword(kPhone, "a", "b", "12345"); }, {sixDigits}},
           {[] { return CommonChangePassword(kPhone, "a", "b", "012345"); }, {"differ", differ}},
           {[] { return CommonChangePassword(kEmail, "a", "a", ""); }, {weak}},
           {[] { return EmailChangeAccount(kEmail, kPassword, "012345"); }, {"toast 邮箱已被使用"}},
           {[] { return CommonChangeAccount(kPhone, "", "012345"); }, {"toast 密码不能为空"}},
           {[] { return VerifySmsCode(kPhone, "012345\n"); }, {sixDigits}},
           {UnbindMac, {"loading 15", "loaded", "toast "}}}) {
    EXPECT_FALSE(runtime.Await(flow()).Ok);
    EXPECT_EQ(Shown(), shown);
  }
  EXPECT_THROW(runtime.Await(CommonRegiste("who", "", kPassword, kPassword)), NotSupportedError);
  EXPECT_EQ(backend.RequestCount(), requests);
}

TEST_F(PasswordAccounts, ExplainEachRefusalOfTheService) {
  accounts.SignIn();
  const auto registerByEmail = [] { return EmailRegiste(kEmail, "", kPassword, kPassword); };
  const auto resetByEmail = [] { return EmailChangePassword(kEmail, kPassword, kPassword); };
  const auto resetByPhone = [] { return PhoneChangePassword(kPhone, kPassword, kPassword, "654321"); };
  const auto bindPhone = [] { return EmailAccountBindPhone(kPhone, kPassword, "654321"); };
  const auto changeEmail = [] { return EmailChangeAccount("b@b.cn", kPassword, "654321"); };
  for (const auto& [flow, code, text] :
       Rows<std::function<Task<Outcome>()>, int, std::string>{{bindPhone, 8, "该手机号被占用，请更换手机号"},
                                                              {bindPhone, 5, "绑定手机号失败:未知错误"},
                                                              {changeEmail, 4, "验证码错误，请重新获取验证码"},
                                                              {changeEmail, 5, "密码错误"},
                                                              {changeEmail, 8, "该邮箱被占用，请更换邮箱"},
                                                              {resetByEmail, 1, "该账号未注册，请注册后重试"},
                                                              {resetByEmail, 3, "重置密码失败:未知错误"},
                                                              {resetByPhone, 2, "手机重置密码失败"},
                                                              {resetByPhone, 3, "重置密码失败：验证码错误"},
                                                              {[] { return SendEmailCode(kEmail); }, 1, "未知错误"},
                                                              {registerByEmail, 1, "该账号已经被注册了"},
                                                              {registerByEmail, 2, "注册失败:未知错误"}}) {
    backend.On("*", Refuse(code));
    EXPECT_EQ(runtime.Await(flow()).Message, text);
    Pause();
  }
}

TEST_F(PasswordAccounts, WithoutARequiredPhoneAreAnnouncedOnlyAfterTheReminder) {
  Distro().Profiles->Phone = ViviRor::Config::ProfileField{.Required = true};
  Action hidden;
  CloudSaveUiUtil::Hooks().OpenBindPhoneViewAction.Add([&](const Action& callback) { hidden = callback; });
  accounts.SignIn();
  accounts.Windows().Confirm();
  EXPECT_THAT(Shown(), IsEmpty());
  hidden();
  EXPECT_THAT(Shown(), ElementsAre("login ok Email"));

  EXPECT_TRUE(runtime.Await(EmailAccountBindPhone(kPhone, kPassword, SmsCode(kPhone))).Ok);
  accounts.Windows().Confirm();
  EXPECT_EQ(runtime.Await(CommonChangeAccount(kPhone, kPassword, "012345")).Message, "您尚未登录，请先登录");
  Shown();
  runtime.Await(EmailOrPhoneLogin(kEmail, kPassword));
  EXPECT_THAT(Shown(), testing::Contains("login ok Email"));
}

TEST_F(PasswordAccounts, ForgetARememberedPasswordThatIsWrong) {
  const auto cache = accounts.Core()->Cache;
  cache->SetLastLoginSuccessAccount(kEmail);
  cache->SetLastLoginSuccessPassword(kPassword);
  accounts.Service().AddAccount(kEmail, kPassword);
  EXPECT_TRUE(runtime.Await(DefaultLogin()).Ok);
  accounts.Service().AddAccount(kEmail, kNewPassword);
  EXPECT_FALSE(runtime.Await(DefaultLogin()).Ok);
  EXPECT_EQ(cache->LastLoginSuccessAccount() + cache->LastLoginSuccessPassword(), "");
}

TEST_F(PasswordAccounts, AreThrottledAlsoAcrossARestart) {
  const auto attempt = [&] {
    Shown();
    return runtime.Await(EmailOrPhoneLogin(kEmail, kPassword)).Message;
  };
  attempt();
  attempt();
  Restart();
  for (const char* loading : {"loading 5", "loading 5.1"}) {
    EXPECT_EQ(attempt(), kTooOften);
    EXPECT_THAT(Shown(), ElementsAre(loading, "login failed Email 0 FrequentClick"));
  }
  EXPECT_EQ(backend.RequestCount(), 2u);
  Pause();
  EXPECT_NE(attempt(), kTooOften);
}

TEST_F(PasswordAccounts, GetOneCodeAMinuteBySmsOrMail) {
  const auto cancelled = SendSmsCode(kPhone);
  accounts.Windows().Cancel();
  accounts.Windows().Confirm();
  EXPECT_EQ(cancelled.Get().Message, "取消发送");

  SmsCode(kPhone);
  Shown();
  EXPECT_EQ(runtime.Await(SendEmailCode(kEmail)).Message, kTooOften);
  EXPECT_THAT(Shown(), ElementsAre(testing::StartsWith("loading 1"), HasSubstr(kTooOften)));
  EXPECT_EQ(FrequentCheckUtil::GetUnFreezeTime(SENDSMSCODETAG).second, runtime.Clock().UtcNow() + 60s);
  Pause();
  EXPECT_TRUE(runtime.Await(SendEmailCode(kEmail)).Ok);
  EXPECT_EQ(backend.RequestCount(), 2u);
}

}  // namespace
}  // namespace Tavimor::Services::Accounts
