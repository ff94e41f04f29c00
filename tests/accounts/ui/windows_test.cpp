#include <gmock/gmock.h>

#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/ui/account_sdk_ui_facade.h"
#include "accounts/ui/register.h"
#include "core/service/service_core.h"
#include "support/player.h"
#include "support/rows.h"
#include "support/scripted_random.h"
#include "support/test_accounts.h"

namespace Tavimor::Services::Accounts {
namespace {

using namespace Testing;
using namespace Testing::Player;
using namespace ViviRor::Config;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kEmail = TestAccounts::kEmail;
constexpr const char* kPassword = TestAccounts::kPassword;
constexpr const char* kNewPassword = "juniper-77-Door";
constexpr const char* kPhone = "13800138000";
constexpr const char* kLoginPath = "/UserAuth/Login";
constexpr const char* kValidatePath = "/UserAuth/ValidateVerificationCode";

/// A player at the shipped windows, over the real SDK. The window is built on first use, so a test edits the distro and
/// the state before that.
class AccountWindowTest : public testing::Test {
 protected:
  AccountWindowTest() {
    RegisterAccountUi();
    accounts.emplace(runtime);
    const ProfileField editable{.Editable = EditableKind::Always};
    Distro().Profiles->Phone = Distro().Profiles->Email = Distro().Profiles->Password = editable;
  }
  ~AccountWindowTest() override {
    EXPECT_THAT(runtime.Log().Lines(LogLevel::Exception), testing::IsEmpty());
    EXPECT_FALSE(runtime.Log().Contains(kPassword));
  }

  static AccountStateManager& Manager() { return AccountStateManager::Instance(); }
  static DistroInfo& Distro() { return Manager().Config->Distro; }
  static std::vector<std::string>& UsedAccounts() { return Manager().Core->Cache->UsedAccounts(); }
  static Ref<AccountSdkUIFacade> Window() { return AccountSdkUIFacade::GetAccountSdkUIFacade(); }
  const Sandbox::AccountService& Service() const { return accounts->Service(); }

  Task<LoginGenericResult> BeginLogin() {
    auto login = (*accounts)->Login().Start();
    runtime.Settle();
    return login;
  }
  void Tap(std::string_view path) {
    Click(path);
    runtime.Settle();
  }
  void EnterCredentials(std::string_view account, std::string_view password) {
    Type("AccountInputField", account);
    Type("PasswordInputField", password);
  }
  /// Asks for an SMS code, and types it in.
  void EnterSmsCode() {
    Tap("SendSmsBtn");
    Tap("AgreeBtn");
    Type("SmsInputField", Service().CodeSentTo(kPhone));
  }
  void RegisterByPhone() {
    Tap("GotoPhoneRegisteViewBtn");
    Type("PhoneNumberInputField", std::string(kPhone) + "99");
    EnterSmsCode();
    TestBackend& backend = accounts->Backend();
    const size_t asked = backend.RequestCount(kValidatePath);
    backend.StallNext(kValidatePath);
    Click("ConfirmSmsBtn");
    backend.WaitForRequest(kValidatePath, asked + 1);
    Type("PhoneNumberInputField", "1");  // while the request runs
    Type("SmsInputField", "2");
    backend.Resume();
    runtime.Settle();
    Type("Step2/PasswordInputField", kPassword);
    Type("ConfirmPasswordInputField", kPassword);
    Tap("SetPasswordBtn");
  }

  TestRuntime runtime;
  std::optional<TestAccounts> accounts;
};

TEST_F(AccountWindowTest, SignsInOnlyWithConsent) {
  Distro().ShowPrivacyPolicy = PrivacyPolicyKind::ChinaMainland;
  ScriptRandom({4});
  Service().AddAccount(kEmail, kPassword);
  const auto login = BeginLogin();
  EnterCredentials(kEmail, kPassword);
  EXPECT_THAT(Screen(), Not(HasSubstr(kPassword)));
  Tap("PasswordNotSeeBtn");
  EXPECT_EQ(Read("PasswordInputField"), kPassword);

  const auto panel = Ui::Rect::Of(*At("AccountLoginContent"));
  Tap("LoginBtn");
  Tap("LoginBtn");
  EXPECT_EQ(panel->AnchoredPosition, Vec2(4));
  runtime.Advance(2s);
  EXPECT_EQ(panel->AnchoredPosition, Vec2(0));
  EXPECT_TRUE(Sees("Background_Red"));
  EXPECT_EQ(accounts->Backend().RequestCount(kLoginPath), 0u);

  SetToggle("PrivacyTog", true);
  EXPECT_FALSE(Sees("Background_Red"));
  Click("LoginBtn");
  EXPECT_TRUE(Sees("ui_loading"));
  EXPECT_TRUE(runtime.Await(login).IsOk());
  runtime.Settle();
  EXPECT_FALSE(Sees("ui_loading") || Sees("AccountLoginView"));
  EXPECT_EQ(Read("temp_message"), "Signed in");

  Tap("AccountInformationBtn");
  Tap("LogOutBtn");
  Tap("AgreeBtn");
  EXPECT_FALSE(Manager().HasLoggedIn());
  BeginLogin();
  EXPECT_EQ(Read("PasswordInputField"), "");
  EXPECT_TRUE(Sees("PasswordNotSeeBtn"));
  EXPECT_THAT(UsedAccounts(), ElementsAre(kEmail));
}

TEST_F(AccountWindowTest, SurvivesBeingClosedAndDestroyedDuringASignIn) {
  Service().AddAccount(kEmail, kPassword);
  const auto login = BeginLogin();
  EnterCredentials(kEmail, kPassword);
  Click("LoginBtn");
  Click("ExitBtn");
  EXPECT_FALSE(Sees("AccountLoginView"));
  Window()->Owner().Destroy();
  EXPECT_EQ(runtime.Await(login).Error.Error, LoginErrorCode::Cancelled);
  runtime.Settle();
  EXPECT_TRUE(Manager().HasLoggedIn());

  (*accounts)->ShowAccountData();
  EXPECT_EQ(Read("EmailInputField"), kEmail);
}

TEST_F(AccountWindowTest, CachedCredentialsSignInAndCloseTheView) {
  Service().AddAccount(kEmail, kPassword);
  Manager().Core->Cache->SetLastLoginSuccessAccount(kEmail);
  Manager().Core->Cache->SetLastLoginSuccessPassword(kPassword);
  EXPECT_TRUE(runtime.Await(BeginLogin()).IsOk());
  EXPECT_FALSE(Sees("AccountLoginView"));
}

TEST_F(AccountWindowTest, RegistersThePhoneNumberThatWasVerified) {
  Distro().AdditionalRules.reset();
  const auto login = BeginLogin();
  RegisterByPhone();
  EXPECT_EQ(Read("AccountInputField"), kPhone);
  Type("PasswordInputField", kPassword);
  Tap("LoginBtn");
  EXPECT_TRUE(runtime.Await(login).IsOk());
}

TEST_F(AccountWindowTest, ResetsAPasswordAndReturnsToTheLoginViewAlsoAfterARegistration) {
  const auto login = BeginLogin();
  RegisterByPhone();
  Tap("GotoChangePasswordViewBtn");
  Tap("ExitBtn");
  Tap("GotoChangePasswordViewBtn");
  EXPECT_FALSE(CanReach("SendSmsBtn"));  // the registration's countdown went on in the hidden view
  runtime.Advance(61s, 1s);
  EnterSmsCode();

  Type("PasswordInputField", kNewPassword);
  Tap("ConfirmChangePasswordBtn");
  EXPECT_TRUE(Sees("ConfirmPasswordInputField/DiffImage"));
  runtime.Advance(3s, 1s);
  EXPECT_FALSE(Sees("DiffImage"));
  Type("ConfirmPasswordInputField", kNewPassword);
  Tap("ConfirmChangePasswordBtn");
  Tap("AgreeBtn");

  EXPECT_EQ(Read("AccountLoginContent/AccountContent/AccountInputField"), kPhone);
  Type("PasswordInputField", kNewPassword);
  Tap("LoginBtn");
  EXPECT_TRUE(runtime.Await(login).IsOk());
}

TEST_F(AccountWindowTest, RegistersByEmailInAViewThatCannotBeClosed) {
  Manager().State->View = {.LoginPlaneType = LoginPlaneType::EmailOnly, .Closable = false};
  BeginLogin();
  EXPECT_FALSE(Sees("ExitBtn"));
  Tap("RegisteViewBtn");
  Tap("ExitBtn");
  EXPECT_FALSE(Sees("ExitBtn"));

  CloudSaveUiUtil::OnSetRegisteViewAccountAction(kEmail);
  Tap("RegisteViewBtn");
  Type("RegistePasswordInputField", kPassword);
  Type("RegisteConfirmPasswordInputField", kPassword);
  Tap("RegisteBtn");
  Tap("AgreeBtn");
  EXPECT_TRUE(Service().ConfirmMail(kEmail));
  Type("LoginPasswordInputField", kPassword);
  Tap("LoginBtn");
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_FALSE(Sees("EmailLoginRegisteView"));
}

TEST_F(AccountWindowTest, AbsentProfilesAndRegisterBlockTakeTheirDefaults) {
  Distro().Profiles.reset();
  GrantTypesExtension::GetPasswordAuth(Distro().GrantTypes)->AllowRegister.reset();
  (*accounts)->SwitchLanguage("Chinese");
  BeginLogin();
  EXPECT_FALSE(Sees("GotoChangePasswordViewBtn"));
  Tap("GotoPhoneRegisteViewBtn");
  EXPECT_EQ(Read("temp_message"), "注册功能暂时关闭");
  EXPECT_FALSE(Sees("PhoneRegisteView"));

  accounts->SignIn();
  Tap("AccountInformationBtn");
  EXPECT_TRUE(Sees("LogOutBtn"));
  EXPECT_FALSE(Sees("BindPhoneBtn") || Sees("ChangeEmailBtn"));
}

TEST_F(AccountWindowTest, UsedAccountsIgnoreGuestsAndAreEditedInTheListThatIsOpen) {
  Manager().Core->Cache->SetUsedAccounts({"a", "b", "c"});
  BeginLogin();
  Choose("AccountDropdown", "c");
  EXPECT_EQ(Read("AccountInputField"), "c");

  Tap("AccountDropdown");
  At("Item 1")->Require("Button")->SetActive(true);
  Tap("Item 1/Button");
  runtime.Advance(300ms);
  EXPECT_EQ(Read("Item 1"), "c");

  accounts->SignIn(UniversalSdkType::Guest);
  EXPECT_THAT(UsedAccounts(), ElementsAre("a", "b", "c"));
}

TEST_F(AccountWindowTest, BindsAPhoneWithOneRequestAndTellsWhoWaitsForThePanel) {
  accounts->SignIn();
  (*accounts)->ShowAccountData();
  Tap("BindPhoneBtn");
  int hidden = 0;
  CloudSaveUiUtil::OnOpenBindPhoneViewAction([&] { ++hidden; });
  Type("PhoneNumberInputField", kPhone);
  EnterSmsCode();
  Type("PasswordInputField", kPassword);
  const size_t before = accounts->Backend().RequestCount();
  Tap("VerifySmsCodeBtn");
  EXPECT_EQ(accounts->Backend().RequestCount(), before + 1);
  EXPECT_EQ(Read("DialogContent/Content"), "Your phone number has been added");
  EXPECT_EQ(hidden, 1);
  EXPECT_THAT(UsedAccounts(), ElementsAre(kPhone));
}

TEST_F(AccountWindowTest, AsksForAnotherPhoneNumberOnlyWhenItIsTheLastAccount) {
  (*accounts)->SwitchLanguage("Chinese");
  accounts->SignIn(UniversalSdkType::Guest);
  (*accounts)->ShowAccountData();
  CloudSaveUiUtil::OnOpenBindPhoneViewAction([] {});
  for (const std::string last : {"", kPhone}) {
    Manager().State->View.LastLoginAccount = last;
    Type("PhoneNumberInputField", last);
    Tap("SendSmsBtn");
    EXPECT_EQ(SeesText("请修改不同的手机号"), !last.empty());
  }
}

TEST_F(AccountWindowTest, ChangesTheEmailOfWhoeverIsSignedInNow) {
  accounts->SignIn(kPhone);
  (*accounts)->ShowAccountData();
  Tap("ChangeEmailBtn");
  EXPECT_FALSE(Sees("EmailInputField"));
  Tap("ExitBtn");

  accounts->SignIn();
  Manager().State->User.IsEmailValidated = false;
  (*accounts)->ShowAccountData();
  Tap("ChangePasswordBtn");
  EXPECT_EQ(Read("AccountInputField"), kEmail);
  EXPECT_FALSE(CanReach("AccountInputField"));
  Tap("ExitBtn");

  Tap("ChangeEmailBtn");
  EXPECT_EQ(Read("EmailInputField"), kEmail);
  Type("NewEmailInputField", "new@example.test");
  Tap("SendVerificationCodeBtn");
  Type("VerificationCodeInputField", Service().CodeSentTo("new@example.test"));
  Type("PasswordInputField", kPassword);
  Tap("ChangeEmailBtn");
  EXPECT_EQ(Read("DialogContent/Content"), "Your account has been changed");
  EXPECT_FALSE(Sees("ChangeEmailView"));
}

TEST_F(AccountWindowTest, ResetsThePasswordOfAPhoneAccountByItsNumber) {
  accounts->SignIn(kPhone);
  Manager().State->User.Email = kEmail;  // an account with both: the number wins
  (*accounts)->ShowAccountData();
  Tap("ChangePasswordBtn");
  EXPECT_EQ(Read("AccountInputField"), kPhone);
  EXPECT_FALSE(CanReach("AccountInputField"));

  EnterSmsCode();
  EXPECT_EQ(Service().CodeSentTo(kEmail), "");
  Type("PasswordInputField", kNewPassword);
  Type("ConfirmPasswordInputField", kNewPassword);
  Tap("ConfirmChangePasswordBtn");
  Tap("AgreeBtn");
  EXPECT_TRUE(Sees("AccountInformationView"));
  EXPECT_EQ(accounts->Backend().RequestCount("/UserAuth/ResetPasswordByPhone"), 1u);
  EXPECT_EQ(Service().CodeSentTo(kPhone), "");  // spent by the reset
}

/// Each reader of whether somebody is signed in, after a registration that changed the login status while the guest
/// stayed signed in, and after the guest's account has ended.
TEST_F(AccountWindowTest, AfterARegistrationTheGuestIsStillSignedInForEachThatAsksAndAfterAnEndingNobodyIs) {
  Service().AddAccount(kEmail, kPassword);
  Service().AddAccount(kPhone, kPassword);
  Service().Ban(Service().AddAccount("banned@example.test", kPassword), 3600);
  auto& passwords = runtime->Get<Sdk::PasswordAuthService>();
  const auto acted = [&](Task<Outcome> task) { return runtime.Await(std::move(task)).Message != Texts::NotLoggedIn(); };
  const auto openLoginView = [&] {
    CloudSaveUiUtil::OnOpenLoginViewAction();
    runtime.Settle();
  };
  // Each tells whether it acted as for a signed-in user. As for nobody, the last signs in.
  const Rows<const char*, std::function<bool()>> readers{
      {"binding a phone", [&] { return acted(passwords.EmailAccountBindPhone("13800138001", kPassword, "000000")); }},
      {"changing the account",
       [&] { return acted(passwords.BaseChangeAccount("other@example.test", kPassword, "000000")); }},
      {"changing the account from the window",
       [&] { return acted(AccountSdkController::CommonChangeAccount("other", kPassword, "000000", "")); }},
      {"the information view's buttons",
       [&] {
         (*accounts)->ShowAccountData();
         runtime.Settle();
         return Sees("LogOutBtn") && !Sees("ChangeEmailBtn");  // those of a guest
       }},
      {"the password view's account",
       [&] {
         Utils::EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, std::string(kPhone));
         runtime.Settle();
         return Sees("AccountInputField") && !CanReach("AccountInputField");
       }},
      {"leaving the password view",
       [&] {
         Utils::EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, std::string(kPhone));
         runtime.Advance(61s, 1s);  // past an earlier code's countdown
         EnterSmsCode();
         Type("PasswordInputField", kNewPassword);
         Type("ConfirmPasswordInputField", kNewPassword);
         Tap("ConfirmChangePasswordBtn");
         Tap("AgreeBtn");
         return Sees("AccountInformationView");
       }},
      {"the password login window",
       [&] {
         Window()->ShowPasswordLoginUI();
         runtime.Settle();
         return !Sees("AccountLoginView");
       }},
      {"the login view of a distro of channels",
       [&] {
         const auto grants = *Distro().GrantTypes;
         Distro().GrantTypes->erase(Distro().GrantTypes->begin());
         openLoginView();
         *Distro().GrantTypes = grants;
         return Sees("AccountLoginView");
       }},
      {"a ban of another user",
       [&] {
         runtime.Await(passwords.BaseLogin("banned@example.test", kPassword, true));
         return !Manager().State->User.Banned;
       }},
      {"the stored credentials", [&] {
         Manager().Core->Cache->SetLastLoginSuccessAccount(kEmail);
         Manager().Core->Cache->SetLastLoginSuccessPassword(kPassword);
         const size_t asked = accounts->Backend().RequestCount(kLoginPath);
         openLoginView();
         return accounts->Backend().RequestCount(kLoginPath) == asked;
       }}};
  // Where nobody is signed in, a login view signs in with the stored credentials, which only the last reader wants.
  const auto hideViews = [&] {
    for (const auto& node : Window()->Owner().Children()) {
      if (const auto view = node->Find<Utils::UI::BaseUIView>()) view->HideView();
    }
    Manager().Core->Cache->SetLastLoginSuccessAccount("");
    Manager().Core->Cache->SetLastLoginSuccessPassword("");
    runtime.Settle();
  };

  accounts->SignIn(UniversalSdkType::Guest);
  EXPECT_TRUE(runtime.Await(passwords.BaseRegister("new@example.test", "", kPassword)).Ok);
  ASSERT_NE(Manager().State->Status, LoginStatus::LoggedIn);
  ASSERT_TRUE(Manager().HasLoggedIn());
  for (const auto& [what, actsAsSignedIn] : readers) {
    hideViews();
    EXPECT_TRUE(actsAsSignedIn()) << what << ", after a registration";
  }

  hideViews();
  EXPECT_TRUE(AccountSdkController::LogoutAll().Ok);
  ASSERT_FALSE(Manager().HasLoggedIn());
  for (const auto& [what, actsAsSignedIn] : readers) {
    hideViews();
    EXPECT_FALSE(actsAsSignedIn()) << what << ", after an ending";
  }
}

TEST_F(AccountWindowTest, InformationLinesCanBeRewrittenAndExplainThemselves) {
  const auto fixer = Sdk::UI::AccountInformationView::FixDataString().Subscribe(
      [](auto, const std::string& value) { return value == kEmail ? "p***" : ""; });
  const User user = accounts->SignIn();
  (*accounts)->ShowAccountData();
  EXPECT_EQ(Read("EmailInputField"), "p***");
  EXPECT_EQ(Read("PlayerIdInputField"), std::to_string(user.PlayerId));
  EXPECT_FALSE(Sees("PhoneNumberContent") || Sees("LocalCloudSaveTagContent"));

  Press("DeviceIdInputField/InfoBtn");
  runtime.Advance(40ms);
  EXPECT_EQ(Read("Explain"), "Identifies your device");
  Release("DeviceIdInputField/InfoBtn");
  EXPECT_FALSE(Sees("Explain"));
  EXPECT_EQ(At("BtnContent")->Position.y, 120 - 290 - 5);
}

TEST_F(AccountWindowTest, ChannelDistroHasNoLoginViewAndOpensTheCloudSavePageOnce) {
  Distro().GrantTypes->erase(Distro().GrantTypes->begin());
  std::vector<std::string> opened;
  const auto browser = runtime.Device().UrlOpened.Subscribe([&](const std::string& url) { opened.push_back(url); });
  Window()->ShowPasswordLoginUI();
  EXPECT_EQ(Screen(), "");
  (*accounts)->ShowCloudSaveInfo().ShowCloudSaveInfo();
  Tap("Btns/CloudSaveInfoBtn");
  EXPECT_THAT(opened, ElementsAre("https://www.example.test/zh/bright-moor/cloud-save"));
}

TEST_F(AccountWindowTest, TheCornerButtonFollowsTheLastChoiceAndFocusActionsRunOnce) {
  for (const bool shown : {false, true}) {
    Window()->Owner().Destroy();
    AccountSdkUIFacade::SetAutoShowRightBottom(shown);
    EXPECT_EQ(Window()->GetAccountisActiveAndEnabled(false), shown);
  }
  int runs = 0;
  (*accounts)->HideUiView();
  CommonUiUtil::AddFocusCheckAction([&] { ++runs; });
  runtime.Frame();
  for (const bool focused : {false, true, false, true}) runtime->SetFocus(focused);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Screen(), "");
}

TEST_F(AccountWindowTest, EveryViewIsLegibleInBothLanguages) {
  Distro().ShowPrivacyPolicy = PrivacyPolicyKind::ChinaMainland;
  accounts->SignIn();
  const auto isAscii = [](const std::string& text) { return Utf16Length(text) == text.size(); };
  for (const std::string language : {"Chinese", "English"}) {
    (*accounts)->SwitchLanguage(language);
    (*accounts)->ShowAccountData();
    Tap("BindPhoneBtn");
    for (const auto& node : Window()->Owner().Children()) {
      if (const auto view = node->Find<Utils::UI::BaseUIView>()) view->ShowView();
    }
    for (const char* second :
         {"PhoneRegisteView/TwoStepRegiste/Step2", "EmailLoginRegisteView/EmailLoginRegisteContent/RegisteView"}) {
      Window()->Require(second)->SetActive(true);
    }
    EXPECT_THAT(Screen(), Not(HasSubstr("button \"\"")));
    for (const auto& label : Window()->Owner().AllBelow<Ui::Text>()) {
      if (label->Owner().Name() == "Text" && label->Find<Ui::InputField>("..")) continue;
      if (label->Value() == "?") continue;
      EXPECT_FALSE(label->Value().empty()) << label->Owner().Path();
      EXPECT_EQ(isAscii(label->Value()), language == "English") << label->Owner().Path() << ": " << label->Value();
    }
    Window()->Owner().Destroy();
  }
}

}  // namespace
}  // namespace Tavimor::Services::Accounts
