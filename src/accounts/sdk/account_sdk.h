#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts/clients/error_codes.h"
#include "accounts/sdk/account_sdk_config.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "platform/device/system_language.h"
#include "platform/scene/node.h"
#include "sdkkit/agent/params.h"

namespace Tavimor::Services::Accounts {

/// The game's way to its players' accounts: sign-in, renewal, logout, binding, the account pages and the account
/// window. It lives on the main thread, and delivers there.
///
/// An operation starts at its call, and a subscriber gets the result however late it comes. A failure is a value; only
/// misuse, such as a login type without an agent, is an exception. No operation needs this object to stay alive.
class AccountSdk {
 public:
  using LoginErrorCode = Accounts::LoginErrorCode;
  using LoginGenericResult = Accounts::LoginGenericResult;
  using NativeClientException = Accounts::NativeClientException;

  struct LoginOptions {
    /// The distro's default when absent.
    std::optional<UniversalSdkType> Type;
    /// Whether to try the stored session first; the type's default when absent.
    std::optional<bool> AutoRenew;
    /// For the channel's agent.
    std::string Extra;
    /// Is told whether the renewal succeeded.
    std::function<void(bool)> AfterRenew;
    bool DisableLoadingScreen = false;
    /// A failed renewal is then the result, and no fresh sign-in follows.
    bool DisableAutoLoginAfterAutoRenew = false;
  };

  struct AgentLoginResponse {
    /// The channel's payload, which is the credential: never log it.
    std::string Json;
  };
  using AgentLoginResult = Result<AgentLoginResponse, ViviRor::Agent::SdkError>;

  enum class GetUserProfileMode { Local, Remote };

  /// A refusal by the service carries its own code instead.
  enum class BindErrorKind {
    AlreadyExists,
    NotFound,
    Unauthenticated,
    InvalidArgument,
    UnExpected,
    NativeClientError,
    Timeout
  };
  BOOST_DESCRIBE_NESTED_ENUM(BindErrorKind, AlreadyExists, NotFound, Unauthenticated, InvalidArgument, UnExpected,
                             NativeClientError, Timeout)
  using BindGenericResult = Result<std::shared_ptr<SdkState>, Failure<BindErrorKind>>;
  using InspectGenericResult = Result<UserAuthService::InspectResult, Failure<UserAuthService::InspectErrorKind>>;

  /// Starts the SDK, restores the stored session and raises `OnInitialized`. The runtime must have its
  /// `IAccountWindows` by then.
  static std::shared_ptr<AccountSdk> Bootstrap(const AccountSdkConfig& config);
  explicit AccountSdk(const Core::TavimorServiceCore& core);

  // Signing in

  /// Renews the stored session or signs in afresh, and shows the result. For a password account the login view opens
  /// only on subscription, and closing it gives `Cancelled`.
  Observable<LoginGenericResult> Login(LoginOptions options) const;
  Observable<LoginGenericResult> Login() const { return Login(LoginOptions()); }
  Observable<LoginGenericResult> Login(UniversalSdkType type, std::string extra = {}) const {
    return Login({.Type = type, .Extra = std::move(extra)});
  }
  Observable<LoginGenericResult> Login(UniversalSdkType type, std::same_as<bool> auto autoRenew) const {
    return Login({.Type = type, .AutoRenew = autoRenew});
  }
  static LoginOptions GetDefaultLoginOptionsByLoginType(UniversalSdkType type);

  bool HasSession() const { return StateManager->StoredSession().has_value(); }
  /// Up to three attempts, and nothing is shown. Without a stored session of this type it gives `Unauthenticated`,
  /// and when a logout or another sign-in overtakes it, `Cancelled`.
  Observable<LoginGenericResult> Renew(UniversalSdkType loginType) const;
  Observable<LoginGenericResult> Renew() const { return Renew(StateManager->Config->GetDefaultGrantTypeKey()); }

  /// The sign-in at the channel alone. Throws `InvalidOperationError` when the type has no agent.
  static Observable<AgentLoginResult> AgentLogin(UniversalSdkType type, const std::string& extra = {});

  // The signed-in account

  /// `callback` runs when the logout has been asked for; a channel's agent may confirm it later.
  void Logout(const Action& callback = {}, bool needConfirm = false) const;
  /// The channel's answer is heard as its own logout, but only while the session held at the call is.
  static void AgentLogout(UniversalSdkType type);

  /// The remote form ends with the error of its request.
  Observable<std::shared_ptr<SdkState>> GetUserProfile(GetUserProfileMode mode) const;
  /// Follows the state: copy it to keep a user.
  User& GetUserInfo() const { return StateManager->State->User; }

  /// Both are for `Google` and `Apple`. An inspection that the service refuses is a success whose `Ok` is false.
  Observable<BindGenericResult> Bind(UniversalSdkType type, const std::string& extra = {}) const;
  Observable<InspectGenericResult> Inspect(UniversalSdkType type) const;

  /// Open pages of the account portal, unless the web view shows another. The first reports through `OnBindEmail`.
  void BindEmail() const;
  void LogOff() const;
  static std::string GetLogOffURL();

  // The account window

  void SwitchLanguage(std::string language) const;
  void SwitchLanguage(SystemLanguage language) const { SwitchLanguage(EnumName(language)); }
  AccountSdk& ShowUiView();
  AccountSdk& HideUiView();
  AccountSdk& ShowAccountData();
  AccountSdk& ShowCloudSaveInfo();
  AccountSdk& ShowCloudInfo() { return ShowCloudSaveInfo(); }
  AccountSdk& SetCanvasSortingOrder(int order);
  AccountSdk& ShowUIRightBottom();
  AccountSdk& HideUIRightBottom();
  void ShowAccountInformationBtn() const;
  void HideAccountInformationBtn() const;
  void ShowMsg(const std::string& message) const;

  /// The account canvas.
  Ref<Node> Root;
  /// For the game's own use.
  Ref<Node> LoginWindow;
  /// Null until the bootstrap has made it.
  std::shared_ptr<AccountStateManager> StateManager;
};

}  // namespace Tavimor::Services::Accounts
