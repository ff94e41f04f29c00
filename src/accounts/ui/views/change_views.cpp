/*
 * Runs two forms of the account window: one resets a password, the other changes the signed-in
 * account's e-mail address. InitView finds the widgets, subscribes the click handlers and ties the
 * send button to the code countdown, so it has to run before a view is shown or hidden. ShowView
 * fills in what the account state or the caller already knows, and HideView empties what was
 * typed. The confirm handlers await AccountSdkController and close the form on success; after a
 * failure the texts stay for another try.
 */
#include "accounts/ui/views/change_views.h"

#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/utils/event_system.h"
#include "accounts/sdk/utils/validation.h"
#include "accounts/ui/views/rules.h"

namespace Tavimor::Services::Accounts::Sdk::UI {

// AccountChangePasswordView

void AccountChangePasswordView::InitView() {
  using Self = AccountChangePasswordView;
  Localize(Require("Title/Text"), "cloudsave/reset_password");
  Wire(Require("Title/ExitBtn"), &Self::ClickExitBtn);
  PlaceRegionalLogo();

  const Ref<Node> content = Require("Content");
  const bool acceptsPhone = Rules::Manager().AcceptLoginType(UniversalSdkType::Phone);
  AccountInputField =
      Field(content->Require("AccountInputField"), acceptsPhone ? "cloudsave/cell_number_or_email" : "cloudsave/email");
  // The handler uses SendSmsContentGa, which is assigned just below, so the field's text must not
  // change in between. Where phone logins are not accepted nothing is subscribed, and the SMS part
  // stays hidden as set below.
  if (acceptsPhone) Listen(AccountInputField->Changed.Subscribe(std::bind_front(&Self::AccountValueChange, this)));

  SendSmsContentGa = content->Require("SendSmsContent");
  SendSmsContentGa->SetActive(false);
  SendSmsInputField =
      Field(SendSmsContentGa->Require("SmsInputField"), "cloudsave/enter_verification_code", kSmsCodeLength);
  FollowCodeCountdown(Wire(SendSmsContentGa->Require("SendSmsBtn"), &Self::ClickSendSmsBtn, "cloudsave/send_sms"));

  const Ref<Node> password = content->Require("PasswordContent");
  PasswordInputField = Field(password->Require("PasswordInputField"), "cloudsave/password");
  ConfirmPasswordInputField = Field(content->Require("ConfirmPasswordInputField"), "cloudsave/re_enter_password");
  reveal_ = {{PasswordInputField, ConfirmPasswordInputField},
             Wire(password->Require("See"), &Self::ClickPasswordSeeBtn),
             Wire(password->Require("NotSee"), &Self::ClickPasswordNotSeeBtn)};
  FollowPasswordDiff(reveal_.Passwords);

  Wire(content->Require("ConfirmChangePasswordBtn"), &Self::ClickConfirmChangePasswordBtn, "cloudsave/reset_password");
  BaseUIView::InitView();
}

void AccountChangePasswordView::ShowView(const ViewArguments& objects) {
  BaseUIView::ShowView();
  // The pointer form of any_cast gives null instead of throwing when the argument holds another
  // type, such as a const char*; the field is then emptied, just as with no argument.
  const auto* account = objects.empty() ? nullptr : std::any_cast<std::string>(&objects.front());
  AccountInputField->SetValue(account ? *account : "");
  AccountInputField->Interactable = !Rules::Manager().HasLoggedIn();
}

void AccountChangePasswordView::HideView(const ViewArguments&) {
  BaseUIView::HideView();
  Clear({AccountInputField, SendSmsInputField, PasswordInputField, ConfirmPasswordInputField});
}

void AccountChangePasswordView::AccountValueChange(const std::string& account) {
  // Runs when the text changes, so the SMS part comes and goes while the account is typed: it
  // appears once the text is a phone number and leaves again for an e-mail address.
  SendSmsContentGa->SetActive(RegexUtil::IsPhoneNumber(account));
}

Task<> AccountChangePasswordView::ClickSendSmsBtn() {
  co_await AccountSdkController::SendSmsCode(AccountInputField->Value());
}

Task<> AccountChangePasswordView::ClickConfirmChangePasswordBtn() {
  // Copied before the wait, because the field may be edited while the request runs, and Leave
  // hides the view, which empties the field before the account is broadcast.
  const std::string account = AccountInputField->Value();
  const Outcome outcome = co_await AccountSdkController::CommonChangePassword(
      account, PasswordInputField->Value(), ConfirmPasswordInputField->Value(), SendSmsInputField->Value());
  if (outcome.Ok) Leave(account);
}

void AccountChangePasswordView::Leave(const std::string& account) {
  HideView();
  if (Rules::Manager().HasLoggedIn()) return IAccountWindows::Instance().ClickDataBtn();
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, account);
}

// ChangeEmailView

void ChangeEmailView::InitView() {
  using Self = ChangeEmailView;
  Localize(Require("Title/Text"), "cloudsave/change_email");
  Wire(Require("Title/ExitBtn"), &Self::ClickExitBtn);

  const Ref<Node> content = Require("EmailLoginRegisteContent/Content");
  EmailInputField = Field(content->Require("EmailInputField"), "cloudsave/currect_email");
  NewEmailInputField = Field(content->Require("NewEmailInputField"), "cloudsave/new_email");
  NewEmailInputField->Require("DiffImage")->SetActive(false);
  PasswordInputField = Field(content->Require("PasswordInputField"), "cloudsave/password");

  const Ref<Node> code = content->Require("VerificationCodeContent");
  VerificationCodeInputField = Field(code->Require("VerificationCodeInputField"), "cloudsave/enter_verification_code");
  FollowCodeCountdown(
      Wire(code->Require("SendVerificationCodeBtn"), &Self::ClickSendVerificationCodeBtn, "cloudsave/send_sms"));

  Wire(content->Require("ChangeEmailBtn"), &Self::ClickChangeEmailBtn, "cloudsave/change_email");
  BaseUIView::InitView();
}

void ChangeEmailView::ShowView(const ViewArguments&) {
  EmailInputField->SetValue(Rules::State().User.Email.value_or(""));
  // An account without an address has its current e-mail field hidden instead of shown empty.
  EmailInputField->Owner().SetActive(!EmailInputField->Value().empty());
  BaseUIView::ShowView();
}

void ChangeEmailView::HideView(const ViewArguments&) {
  BaseUIView::HideView();
  // EmailInputField is left out, since ShowView sets it anew each time.
  Clear({NewEmailInputField, PasswordInputField, VerificationCodeInputField});
}

void ChangeEmailView::ClickExitBtn() {
  HideView();
  IAccountWindows::Instance().ClickDataBtn();
}

Task<> ChangeEmailView::ClickSendVerificationCodeBtn() {
  // The comparison is exact, so an address that differs in case alone counts as a new one. An
  // account with no stored address equals no text, not even an empty one, and the request then
  // goes out.
  if (NewEmailInputField->Value() == Rules::State().User.Email) {
    co_return Notices::Toast(NetText("cloudsave/email_already_in_use", "请修改不同的邮箱"));
  }
  co_await AccountSdkController::SendEmailCode(NewEmailInputField->Value());
}

Task<> ChangeEmailView::ClickChangeEmailBtn() {
  const Outcome outcome = co_await AccountSdkController::EmailChangeAccount(
      NewEmailInputField->Value(), PasswordInputField->Value(), VerificationCodeInputField->Value());
  if (outcome.Ok) HideView();
  Note("ClickChangeEmailBtn", outcome);
}

}  // namespace Tavimor::Services::Accounts::Sdk::UI
