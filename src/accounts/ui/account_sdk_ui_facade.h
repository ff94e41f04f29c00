#pragma once

#include <string>
#include <vector>

#include "accounts/ui/views/change_views.h"
#include "accounts/ui/views/information_views.h"
#include "accounts/ui/views/login_views.h"
#include "accounts/ui/views/phone_views.h"

namespace Tavimor::Services::Accounts::Sdk {

/// The root of the account window. It alone knows the eight views, and opens them as their navigation events ask. Its
/// node stays active while it is hidden, so that it goes on hearing events. Main thread only, after the SDK's
/// bootstrap.
class AccountSdkUIFacade : public UI::FormView {
 public:
  /// Both find or create: the canvas, which outlives scenes, and the window under it.
  static Ref<Node> GetCloudSaveCanvas();
  static Ref<AccountSdkUIFacade> GetAccountSdkUIFacade();

  static void HideCloudSave() { GetAccountSdkUIFacade()->CloseAccountLoginView(); }
  /// Whether a window that is created from now on starts with its account information button.
  static void SetAutoShowRightBottom(bool isAutoShow);

  void InitView() override;
  void ShowView(const UI::ViewArguments& = {}) override { SetShown(true); }
  void HideView(const UI::ViewArguments& = {}) override { SetShown(false); }

  /// Opens the distro's login view, unless somebody is signed in or there are only channel logins.
  void ShowPasswordLoginUI();
  Ref<UI::PasswordLoginView> GetLoginView() const;
  /// These open the cloud-save explanation and the account information.
  void ClickInfoBtn();
  void ClickDataBtn();
  void HideRightBottom() const;
  void ShowRightBottom() const;
  /// Whether any view is open or, unless they are ignored, either corner button is switched on.
  bool GetAccountisActiveAndEnabled(bool isIgnorerightbottombtn) const;

  Ref<Ui::Button> CloudSaveInfoBtn, AccountInformationBtn;

 private:
  template <typename View>
  Ref<View> AddView(std::string_view name);
  void ListenForNavigation();
  void ListenToAccounts();
  void SetShown(bool shown);
  void OnFocus(bool hasFocus) override;
  void Release() override { FocusActionList.clear(); }

  void OpenPhoneRegisteView() { _phoneRegisteView->ShowView(); }
  void OpenChangePasswordView(const std::string& account) { _accountChangePasswordView->ShowView({account}); }
  void OpenChangeEmailView() { _changeEmailView->ShowView(); }
  void OpenLoginView(const std::string& account);
  void CloseAccountLoginView() { GetLoginView()->HideView(); }
  void AddUsedAccount(const std::string& account) { GetLoginView()->AddUsedAccounts(account); }
  void OpenBindPhoneViewAction(const Action& action);
  void FoucusAction(const Action& action) { FocusActionList.push_back(action); }
  void LogOut(bool logoutSuccess);
  static void OnLoginResult(const AccountGenericResult& result);

  Ref<UI::AccountLoginView> _accountLoginView;
  Ref<UI::PhoneRegisteView> _phoneRegisteView;
  Ref<UI::EmailLoginRegisteView> _emailLoginRegisteView;
  Ref<UI::ChangeEmailView> _changeEmailView;
  Ref<UI::AccountInformationView> _accountInformationView;
  Ref<UI::AccountChangePasswordView> _accountChangePasswordView;
  Ref<UI::CloudSaveInfoView> _cloudSaveInfoView;
  std::vector<Ref<UI::BaseUIView>> views_;
  Ref<Ui::CanvasGroup> _canvasGroup;
  /// Each runs once, when the app next gains the focus.
  std::vector<Action> FocusActionList;
};

}  // namespace Tavimor::Services::Accounts::Sdk
