#include "accounts/ui/views/login_views.h"

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/hooks/cloud_save_ui_util.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/ui/toolkit/overlays.h"
#include "accounts/ui/toolkit/widgets.h"
#include "accounts/ui/views/rules.h"
#include "base/format.h"
#include "core/service/service_core.h"

namespace Tavimor::Services::Accounts::Sdk::UI {
namespace {

using Rules::Manager;

/// Empty where nobody may register.
std::string AccountPlaceholderTerm() {
  const bool byEmail = Manager().AcceptRegisterType(UniversalSdkType::Email);
  if (!Manager().AcceptRegisterType(UniversalSdkType::Phone)) return byEmail ? "cloudsave/email" : "";
  return byEmail ? "cloudsave/cell_number_or_email" : "cloudsave/cell_number";
}

}  // namespace

// PasswordLoginView

void PasswordLoginView::UseAccountList(const Ref<Node>& dropdown) {
  accountDropdown = UiUtil::GetOrAddComponent<AccountDropdown>(dropdown);
  accountDropdown->TargetInputField = AccountInputField;
  Listen(accountDropdown->OnValueChange.Subscribe([this](const std::string& account) { SetAccount(account); }));
}

void PasswordLoginView::ShowView(const ViewArguments&) {
  BaseUIView::ShowView();
  if (Manager().OnlyLoginByOAuth() && !Manager().HasLoggedIn()) BaseUIView::HideView();
  GotoChangePasswordBtn->Owner().SetActive(Rules::AlwaysEditable(&Rules::Profiles::Password));
  login_consent_->Reset();
  Prepare();
  if (!Manager().HasLoggedIn()) SignInFromCache();
}

void PasswordLoginView::HideView(const ViewArguments&) {
  BaseUIView::HideView();
  Clear({PasswordInputField});
  login_reveal_.SetRevealed(false);
}

Task<> PasswordLoginView::SignInFromCache() {
  const Core::Libs::SdkCache& cache = *Manager().Core->Cache;
  if (cache.LastLoginSuccessAccount().empty() || cache.LastLoginSuccessPassword().empty()) co_return;
  const Outcome outcome = co_await AccountSdkController::DefaultLogin();
  if (outcome.Ok) OnSignedIn();
}

Task<> PasswordLoginView::ClickLoginBtn() {
  if (!login_consent_->Demand()) co_return;
  const Outcome outcome =
      co_await AccountSdkController::EmailOrPhoneLogin(AccountInputField->Value(), PasswordInputField->Value());
  if (outcome.Ok) OnSignedIn();
  Note("Login result is", outcome);
}

void PasswordLoginView::ClickGotoChangePasswordBtn() {
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, AccountInputField->Value());
}

// AccountLoginView

void AccountLoginView::InitView() {
  using Self = AccountLoginView;
  Localize(Require("Title/Text"), "cloudsave/account_login");
  ExitBtn = Wire(Require("Title/ExitBtn"), &Self::ClickExitBtn);
  ExitBtn->Owner().SetActive(Rules::State().View.Closable);

  const Ref<Node> content = Require("AccountLoginContent");
  AccountInputField = Field(content->Require("AccountContent/AccountInputField"), AccountPlaceholderTerm());
  const bool acceptsEmail = Manager().AcceptLoginType(UniversalSdkType::Email);
  AccountInputField->Require("Image")->SetActive(acceptsEmail);
  AccountInputField->Require("PhoneOnlyImage")->SetActive(!acceptsEmail);
  UseAccountList(content->Require("AccountContent/AccountDropdown"));

  const Ref<Node> password = content->Require("PasswordContent");
  PasswordInputField = Field(password->Require("PasswordInputField"), "cloudsave/enter_password");
  login_reveal_ = {{PasswordInputField},
                   Wire(password->Require("PasswordSeeBtn"), &Self::ClickPasswordSeeBtn),
                   Wire(password->Require("PasswordNotSeeBtn"), &Self::ClickPasswordNotSeeBtn)};

  login_consent_ = PrivacyConsent::AddTo(content, content);
  Wire(content->Require("LoginBtn"), &Self::ClickLoginBtn, "cloudsave/login");
  const Ref<Node> links = content->Require("SundryContent");
  Wire(links->Require("GotoPhoneRegisteViewBtn"), &Self::ClickGotoPhoneRegisteViewBtn,
       "cloudsave/cell_number_fast_registe");
  GotoChangePasswordBtn = Wire(links->Require("GotoChangePasswordViewBtn"), &Self::ClickGotoChangePasswordViewBtn,
                               "cloudsave/forget_password");
  BaseUIView::InitView();
}

void AccountLoginView::Prepare() {
  Note(Format("set GotoChangePasswordViewBtn status: {0}", GotoChangePasswordBtn->Owner().IsActive()));
  if (AccountInputField->Value().empty()) accountDropdown->InvokeFirstValue();
}

void AccountLoginView::ClickGotoPhoneRegisteViewBtn() {
  if (Rules::RefuseRegistration()) return;
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenPhoneRegisteView);
}

void AccountLoginView::ClickExitBtn() { EventSystem::Broadcast(NewUIEventEnum::CloseLoginView); }

// EmailLoginRegisteView

void EmailLoginRegisteView::InitView() {
  TitleText = Require<Ui::Text>("Title/Text");
  ExitBtn = Wire(Require("Title/ExitBtn"), &EmailLoginRegisteView::ClickExitBtn);
  PlaceRegionalLogo();
  InitLoginPanel();
  InitRegistePanel();
  Listen(
      SdkEvents::Instance().LoginResultAction.Subscribe(std::bind_front(&EmailLoginRegisteView::OnLoginResult, this)));
  Listen(CloudSaveUiUtil::Hooks().SetRegisteViewAccountAction.Subscribe(
      [this](const std::string& account) { suggestRegisteAccount = account; }));
  BaseUIView::InitView();
}

void EmailLoginRegisteView::InitLoginPanel() {
  using Self = EmailLoginRegisteView;
  LoginView = Require("EmailLoginRegisteContent/LoginView");
  AccountInputField = Field(LoginView->Require("LoginEmailInputField"), "cloudsave/email");
  UseAccountList(LoginView->Require("AccountDropdown"));
  PasswordInputField = Field(LoginView->Require("LoginPasswordInputField"), "cloudsave/password");
  login_reveal_ = {{PasswordInputField},
                   Wire(LoginView->Require("See"), &Self::ClickLoginPasswordSeeBtn),
                   Wire(LoginView->Require("NotSee"), &Self::ClickLoginPasswordNotSeeBtn)};
  login_consent_ = PrivacyConsent::AddTo(LoginView, LoginView->Parent());
  Wire(LoginView->Require("LoginBtn"), &Self::ClickLoginBtn, "cloudsave/login");
  Wire(LoginView->Require("RegisteViewBtn"), &Self::ClickRegisteViewBtn1, "cloudsave/registe");
  GotoChangePasswordBtn =
      Wire(LoginView->Require("GotoChangePasswordBtn"), &Self::ClickGotoChangePasswordBtn, "cloudsave/forget_password");
}

void EmailLoginRegisteView::InitRegistePanel() {
  using Self = EmailLoginRegisteView;
  RegisteView = Require("EmailLoginRegisteContent/RegisteView");
  const Ref<Node> email = RegisteView->Require("RegisteEmailContent");
  RegisteEmailInputField = Field(email->Require("RegisteEmailInputField"), "cloudsave/email");
  ExplainText = email->Require<Ui::Text>("Explain");
  ExplainText->Owner().SetActive(false);
  Listen(UiUtil::GetOrAddComponent<LongTouch>(email->Require("infoBtn"))
             ->onLongTouch.Subscribe(std::bind_front(&Self::ExplainTextLongTouchAction, this)));

  const Ref<Node> password = RegisteView->Require("RegistePasswordContent");
  RegistePasswordInputField = Field(password->Require("RegistePasswordInputField"), "cloudsave/password");
  RegisteConfirmPasswordInputField =
      Field(RegisteView->Require("RegisteConfirmPasswordInputField"), "cloudsave/re_enter_password");
  registe_reveal_ = {{RegistePasswordInputField, RegisteConfirmPasswordInputField},
                     Wire(password->Require("See"), &Self::ClickRegistePasswordSeeBtn),
                     Wire(password->Require("NotSee"), &Self::ClickRegistePasswordNotSeeBtn)};
  FollowPasswordDiff(registe_reveal_.Passwords);

  registe_consent_ = PrivacyConsent::AddTo(RegisteView, RegisteView->Parent());
  Wire(RegisteView->Require("RegisteBtn"), &Self::ClickRegisteBtn, "cloudsave/registe");
}

void EmailLoginRegisteView::Prepare() {
  ClickLoginViewBtn2();
  InitInputField();
  registe_consent_->Reset();
}

void EmailLoginRegisteView::HideView(const ViewArguments&) {
  PasswordLoginView::HideView();
  Clear(registe_reveal_.Passwords);
  ClickRegistePasswordSeeBtn();
}

void EmailLoginRegisteView::InitInputField() {
  accountDropdown->InvokeFirstValue();
  Clear({PasswordInputField, RegisteEmailInputField, RegistePasswordInputField, RegisteConfirmPasswordInputField});
}

void EmailLoginRegisteView::ShowPanel(bool registering, std::string title) {
  LoginView->SetActive(!registering);
  RegisteView->SetActive(registering);
  TitleText->SetValue(std::move(title));
  // It is the only way back from the registration, also where the view cannot be closed.
  ExitBtn->Owner().SetActive(registering || Rules::State().View.Closable);
}

void EmailLoginRegisteView::ClickLoginViewBtn2() { ShowPanel(false, NetText("cloudsave/login", "登录")); }

void EmailLoginRegisteView::ClickRegisteViewBtn1() {
  if (Rules::RefuseRegistration()) return;
  ShowPanel(true, NetText("cloudsave/registe", "注册"));
  if (!suggestRegisteAccount.empty()) RegisteEmailInputField->SetValue(std::exchange(suggestRegisteAccount, {}));
}

void EmailLoginRegisteView::ClickExitBtn() {
  if (!LoginView->IsActiveInTree()) return ClickLoginViewBtn2();
  EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView);
}

Task<> EmailLoginRegisteView::ClickRegisteBtn() {
  if (Rules::RefuseRegistration() || !registe_consent_->Demand()) co_return;
  const std::string email = RegisteEmailInputField->Value();
  const Outcome outcome = co_await AccountSdkController::EmailRegiste(email, "", RegistePasswordInputField->Value(),
                                                                      RegisteConfirmPasswordInputField->Value());
  if (outcome.Ok) {
    ClickLoginViewBtn2();
    SetAccount(email);
  }
  Note("ClickRegisteBtn result is", outcome);
}

void EmailLoginRegisteView::OnLoginResult(const AccountGenericResult& result) {
  if (result.IsOk()) HideView();
}

void EmailLoginRegisteView::ExplainTextLongTouchAction(bool isLongTouch) {
  ExplainText->SetValue(NetText("cloudsave/email_registe_tips1", "账号仅支持邮箱输入，且确保为有效正确的邮箱"));
  ExplainText->Owner().SetActive(isLongTouch);
}

}  // namespace Tavimor::Services::Accounts::Sdk::UI
