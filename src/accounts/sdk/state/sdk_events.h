#pragma once

#include <optional>
#include <string>

#include "accounts/sdk/state/results.h"
#include "base/event.h"

namespace Tavimor::Services::Accounts::Sdk {

/// The process's account events, which exist before the SDK does. Any thread may subscribe; the SDK raises them on the
/// main thread, after it has changed the state.
class SdkEvents {
 public:
  static SdkEvents& Instance();

  /// After every sign-in, and after a renewal that succeeded.
  Event<AccountGenericResult> LoginResultAction;
  /// Before `LoginResultAction`.
  Event<AccountGenericResult> RenewResultAction;
  Event<AccountGenericResult> SignUpResultAction;
  /// Only the game raises this one.
  Event<AccountGenericResult> LoginResultForRealName;
  Event<bool> LogoutAction;
  /// Whenever the signed-in account ends on this device, before `LogoutAction` where there is one; also where the game
  /// is not told, as when a refused renewal forgets it or another user signs in over it. For what is tied to the
  /// signed-in user, such as push messages.
  Event<> AccountEnded;
  /// The player switched to another account in the channel's SDK.
  Event<LoginGenericResult> OnAccountChange;

  // These log a handler's exception, which ends that raise but not the flow.
  void OnLoginResultAction(const AccountGenericResult& result) const;
  void OnRenewResultAction(const AccountGenericResult& result) const;
  void OnSignUpResultAction(const AccountGenericResult& result) const;
  void OnLoginResultForRealName(const AccountGenericResult& result) const;
  void OnLogoutAction(bool success) const;
  void OnAccountEnded() const;
  void OnAccountChanged(const LoginGenericResult& result) const;

  Event<> OnInitialized;
  /// The state ("0" bound, "1" failed, "2" closed), and the page's data.
  Event<std::string, std::string> OnBindEmail;
  Event<std::string> OnDisAgreePrivacy;
  Event<> OnShowPrivacyPolicy;
  Event<> OnClickBindApple;
  Event<> OnClickBindGoogle;

  // These let a handler's exception through.
  void Initialized() const { OnInitialized.Raise(); }
  static void BindEmail(const std::string& state, const std::string& extra) {
    Instance().OnBindEmail.Raise(state, extra);
  }
  void DisAgreePrivacy(const std::string& extra) const { OnDisAgreePrivacy.Raise(extra); }
  void ShowPrivacyPolicy() const { OnShowPrivacyPolicy.Raise(); }
  void ClickBindApple() const { OnClickBindApple.Raise(); }
  void ClickBindGoogle() const { OnClickBindGoogle.Raise(); }

  /// What the account information view asks the game.
  QueryEvent<std::string> OnGetLocalDeviceId;
  QueryEvent<std::string> OnGetLocalDataId;
  QueryEvent<bool> OnGetLegencyAvailable;

  std::optional<std::string> GetLocalDeviceId() const { return OnGetLocalDeviceId.Raise(); }
  std::optional<std::string> GetLocalDataId() const { return OnGetLocalDataId.Raise(); }
  bool GetLegencyAvailable() const { return OnGetLegencyAvailable.Raise().value_or(false); }
};

}  // namespace Tavimor::Services::Accounts::Sdk
