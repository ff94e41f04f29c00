#pragma once

#include <string>

#include "accounts/ui/views/form_view.h"

// The views that change an account's credentials. Main thread only.
namespace Tavimor::Services::Accounts::Sdk::UI {

/// Resets a password: that of a phone account with an SMS code, that of an e-mail account by a confirmation mail.
class AccountChangePasswordView : public FormView {
 public:
  void InitView() override;
  /// The first argument is the account, which a player who is signed in cannot edit.
  void ShowView(const ViewArguments& objects = {}) override;
  void HideView(const ViewArguments& objects = {}) override;

  void ClickExitBtn() { Leave({}); }
  Task<> ClickSendSmsBtn();
  Task<> ClickConfirmChangePasswordBtn();
  void ClickPasswordSeeBtn() { reveal_.SetRevealed(false); }
  void ClickPasswordNotSeeBtn() { reveal_.SetRevealed(true); }

 private:
  void AccountValueChange(const std::string& account);
  /// For the account information, or for the login view with this account when nobody is signed in.
  void Leave(const std::string& account);

  Ref<Node> SendSmsContentGa;
  Ref<Ui::InputField> AccountInputField, SendSmsInputField, PasswordInputField, ConfirmPasswordInputField;
  PasswordReveal reveal_;
};

/// Changes the signed-in account's e-mail address, with a code sent to the new one and the password.
class ChangeEmailView : public FormView {
 public:
  void InitView() override;
  void ShowView(const ViewArguments& objects = {}) override;
  void HideView(const ViewArguments& objects = {}) override;

  void ClickExitBtn();
  Task<> ClickSendVerificationCodeBtn();
  Task<> ClickChangeEmailBtn();

 private:
  Ref<Ui::InputField> EmailInputField, NewEmailInputField, PasswordInputField, VerificationCodeInputField;
};

}  // namespace Tavimor::Services::Accounts::Sdk::UI
