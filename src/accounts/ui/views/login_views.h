#pragma once

#include <string>

#include "accounts/ui/views/account_dropdown.h"

// The two views that sign in with a password, of which the distro uses one. Main thread only.
namespace Tavimor::Services::Accounts::Sdk::UI {

/// What both have: an account with its list of used ones, a password, the consent and the way to a password reset.
class PasswordLoginView : public FormView {
 public:
  void SetAccount(std::string account) { AccountInputField->SetValue(std::move(account)); }
  void AddUsedAccounts(const std::string& account) { accountDropdown->AddAccounts(account); }

  /// Where there are only channel logins, it hides again at once unless somebody is signed in. Credentials that the
  /// game has put into the cache sign in by themselves.
  void ShowView(const ViewArguments& objects = {}) override;
  /// Empties and masks the password.
  void HideView(const ViewArguments& objects = {}) override;

  Task<> ClickLoginBtn();
  void ClickGotoChangePasswordBtn();

 protected:
  void UseAccountList(const Ref<Node>& dropdown);
  /// Sets up the view's own widgets for a showing.
  virtual void Prepare() = 0;
  /// After a sign-in that this view began has succeeded.
  virtual void OnSignedIn() {}

  Ref<Ui::InputField> AccountInputField, PasswordInputField;
  Ref<Ui::Button> GotoChangePasswordBtn, ExitBtn;
  Ref<AccountDropdown> accountDropdown;
  Ref<PrivacyConsent> login_consent_;
  PasswordReveal login_reveal_;

 private:
  Task<> SignInFromCache();
};

/// Signs in by phone number or e-mail address, and leads to the phone registration.
class AccountLoginView : public PasswordLoginView {
 public:
  void InitView() override;

  void ClickGotoPhoneRegisteViewBtn();
  void ClickGotoChangePasswordViewBtn() { ClickGotoChangePasswordBtn(); }
  void ClickExitBtn();
  void ClickPasswordSeeBtn() { login_reveal_.SetRevealed(false); }
  void ClickPasswordNotSeeBtn() { login_reveal_.SetRevealed(true); }

 private:
  void Prepare() override;
  void OnSignedIn() override { HideView(); }
};

/// Signs in and registers by e-mail address, on two panels that replace each other.
class EmailLoginRegisteView : public PasswordLoginView {
 public:
  void InitView() override;
  void HideView(const ViewArguments& objects = {}) override;

  /// Leaves the registration panel, or else closes the view.
  void ClickExitBtn();
  /// These show the login panel and the registration panel.
  void ClickLoginViewBtn2();
  void ClickRegisteViewBtn1();
  Task<> ClickRegisteBtn();
  void ClickLoginPasswordSeeBtn() { login_reveal_.SetRevealed(false); }
  void ClickLoginPasswordNotSeeBtn() { login_reveal_.SetRevealed(true); }
  void ClickRegistePasswordSeeBtn() { registe_reveal_.SetRevealed(false); }
  void ClickRegistePasswordNotSeeBtn() { registe_reveal_.SetRevealed(true); }
  void InitInputField();

 private:
  void InitLoginPanel();
  void InitRegistePanel();
  void Prepare() override;
  void ShowPanel(bool registering, std::string title);
  void OnLoginResult(const AccountGenericResult& result);
  void ExplainTextLongTouchAction(bool isLongTouch);

  Ref<Node> LoginView, RegisteView;
  Ref<Ui::Text> TitleText, ExplainText;
  Ref<Ui::InputField> RegisteEmailInputField, RegistePasswordInputField, RegisteConfirmPasswordInputField;
  Ref<PrivacyConsent> registe_consent_;
  PasswordReveal registe_reveal_;
  /// An account whose sign-in failed because it is not registered. It is offered once.
  std::string suggestRegisteAccount;
};

}  // namespace Tavimor::Services::Accounts::Sdk::UI
