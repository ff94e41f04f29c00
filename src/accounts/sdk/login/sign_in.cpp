// `AccountSdk`'s sign-in: by renewal, password, guest id or a channel's agent.

#include <algorithm>
#include <optional>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/hooks/account_windows.h"
#include "accounts/sdk/login/notices.h"
#include "accounts/sdk/login/user_auth_extensions.h"
#include "accounts/sdk/text/texts.h"
#include "accounts/sdk/utils/event_system.h"
#include "base/async/waits.h"
#include "base/json/value.h"
#include "core/service/service_core.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts {
namespace {

using Core::Errors::ApiException;
using GenericLoginResultExtensions::ShowUINotification;
using ViviRor::Agent::SdkError;
using AgentLoginResult = AccountSdk::AgentLoginResult;

constexpr int kRenewalAttempts = 3;
constexpr Duration kRenewalPause = 1s;
/// As the service sends them, before they become a `LoginErrorCode`.
constexpr int32_t kRetryableCodes[] = {10005, 100015, 10006, 10007, 4, 31};

class AutoRenewRetryError : public Error {
 public:
  explicit AutoRenewRetryError(std::exception_ptr answer)
      : Error("The renewal met a passing fault.", std::move(answer)) {}
};

AccountStateManager& Manager() { return AccountStateManager::Instance(); }

bool FailedWith(const LoginGenericResult& result, LoginErrorCode code) {
  return !result.IsOk() && result.Error.Error == code;
}

void ShowUnlessUnauthenticated(const LoginGenericResult& result) {
  if (!FailedWith(result, LoginErrorCode::Unauthenticated)) ShowUINotification(result);
}

/// A channel that still counts the player as signed in would offer the same refused credential again.
void LogChannelOutIfRefused(const LoginGenericResult& result) {
  if (!FailedWith(result, LoginErrorCode::Unauthenticated) && !FailedWith(result, LoginErrorCode::UnExpectError))
    return;
  if (const auto agent = Manager().Hub().Account())
    Manager().AskChannelLogout(agent, AccountStateManager::ChannelLogout::AsItsOwn);
}

// Renewal

/// A passing fault comes back as an `AutoRenewRetryError`, and a final refusal as a failure.
Task<LoginGenericResult> AttemptRenewal(UniversalSdkType type) {
  try {
    Manager().CompleteRenewal(type, co_await Manager().FetchProfile());
    co_return LoginGenericResult::Ok(Manager().State);
  } catch (const ApiException& refusal) {
    if (std::ranges::count(kRetryableCodes, refusal.Result().Error) > 0)
      throw AutoRenewRetryError(std::current_exception());
    const LoginFailure failure = UserAuthExtensions::ToLoginFailure(std::current_exception());
    Manager().RecordBan(failure);
    Manager().ReportFailedRenewal(failure.Exception, static_cast<int32_t>(failure.Error), *failure.Description);
    co_return LoginGenericResult::Err(failure);
  }
}

Task<LoginGenericResult> RenewSession(UniversalSdkType type) {
  if (!Manager().CanRenew(type)) co_return LoginGenericResult::Err({LoginErrorCode::Unauthenticated});
  if (const auto network = UserAuthExtensions::InternetReachabilityCheck(); !network.IsOk()) co_return network;

  const auto overtaken = [session = Manager().State->Session.Token] {
    return Manager().State->Session.Token != session;
  };
  std::exception_ptr error;
  for (int attempt = 1;; ++attempt) {
    try {
      co_return co_await AttemptRenewal(type);
    } catch (const std::exception&) {
      error = std::current_exception();
    }
    Log::Error(Describe(error));
    if (!ErrorAs<AutoRenewRetryError>(error) || attempt == kRenewalAttempts) break;
    co_await Delay(kRenewalPause);
    if (overtaken()) break;
  }
  const bool cancelled = overtaken();
  Manager().ReportFailedRenewal(error);
  if (cancelled) co_return LoginGenericResult::Err({LoginErrorCode::Cancelled});
  co_return LoginGenericResult::Err({.Error = LoginErrorCode::UnExpectError,
                                     .Description = LoginErrorCodeExtension::Localize(LoginErrorCode::InternalError),
                                     .Exception = error});
}

// Guests and channels

Failure<AccountFailResult> ToEventFailure(UniversalSdkType type, const LoginFailure& failure) {
  const auto* refusal = ErrorAs<ApiException>(failure.Exception);
  if (!refusal) Log::Error("{{ API = {} }}", Manager().Client.UserAuth->BaseUrl());
  return {{.SdkType = type,
           .ErrCode = refusal ? refusal->Result().Error : static_cast<int32_t>(LoginErrorCode::InternalError),
           .ErrMsg = refusal ? refusal->Result().Msg.value_or("") : "unknown exception"},
          failure.Description,
          failure.Details,
          failure.Exception};
}

/// The service no longer knows a session that was revoked for a sign-in, so when that sign-in fails the device must not
/// go on in it. Another sign-in may have come in between, and is left alone.
void EndRevokedSession(const std::string& revoked) {
  AccountStateManager& manager = Manager();
  if (revoked.empty() || manager.State->Session.Token != revoked) return;
  if (manager.HasLoggedIn()) {
    manager.Logout();
  } else {
    manager.ExternalLogout();
  }
}

/// A failure ends the `revoked` session before anyone hears of it.
Task<LoginGenericResult> LoginByCredentialAndSendEvent(UniversalSdkType type, std::string credential,
                                                       std::string revoked = {}) {
  const LoginGenericResult result =
      co_await UserAuthExtensions::LoginByCredential(*Manager().Client.UserAuth, type, credential);
  if (!result.IsOk()) EndRevokedSession(revoked);
  Manager().Events.OnLoginResultAction(result.IsOk() ? AccountGenericResult::Ok({type})
                                                     : AccountGenericResult::Err(ToEventFailure(type, result.Error)));
  co_return result;
}

Task<LoginGenericResult> LoginByGuestAuth() {
  const Core::TavimorServiceCore& core = *Manager().Core;
  const Json::Object credential{{"UniqueId", core.Context->UniqueId()},
                                {"guestId", Cache::GetGuestId(*core.Cache, core.Context->DistroId())}};
  const LoginGenericResult result =
      co_await LoginByCredentialAndSendEvent(UniversalSdkType::Guest, Json::Write(Json::Value(credential)));
  if (result.IsOk()) {
    const auto& guest = result.Data->User.NativeUserInfo;
    if (guest && !guest->Id.value_or("").empty()) Cache::SaveGuestId(*core.Cache, core.Context->DistroId(), *guest->Id);
  }
  ShowUINotification(result);
  co_return result;
}

LoginGenericResult ReportAgentFailure(UniversalSdkType type, const SdkError& error) {
  constexpr LoginErrorCode kCode = LoginErrorCode::NativeClientError;
  Manager().Events.OnLoginResultAction(AccountGenericResult::Err({{.SdkType = type,
                                                                   .ErrCode = static_cast<int32_t>(kCode),
                                                                   .OriginErrCode = error.errorCode,
                                                                   .OriginErrMsg = error.message}}));
  return LoginGenericResult::Err(
      {.Error = kCode, .Exception = std::make_exception_ptr(NativeClientException(error.errorCode, error.message))});
}

Task<LoginGenericResult> LoginByAgent(UniversalSdkType type, std::string extra, bool revokesSession) {
  std::string revoked;
  if (revokesSession) {
    revoked = Manager().State->Session.Token;
    UserAuthExtensions::RevokeLatestSessionOrDefault(*Manager().Client.UserProfile);
  }
  std::optional<AgentLoginResult> answer;
  try {
    answer = co_await AccountSdk::AgentLogin(type, extra);
  } catch (const std::exception&) {
    EndRevokedSession(revoked);
    throw;
  }
  if (!answer->IsOk()) EndRevokedSession(revoked);
  const LoginGenericResult result = answer->IsOk()
                                        ? co_await LoginByCredentialAndSendEvent(type, answer->Data.Json, revoked)
                                        : ReportAgentFailure(type, answer->Error);
  ShowUnlessUnauthenticated(result);
  co_return result;
}

/// Listens before it calls, for an agent may answer inside the call.
Task<AgentLoginResult> AskAgent(Ref<ViviRor::Agent::BaseAccountAgent> agent, std::string extra) {
  using Sender = ViviRor::Agent::SdkCallback::Sender;
  const Sender asked = agent;
  const CompletionSource<AgentLoginResult> answer;
  ViviRor::Agent::SdkCallback& reports = Manager().Hub().Callback();

  const Subscription OnLoginCallback = reports.onLogin.Subscribe([=](const std::string& payload, const Sender& from) {
    if (from != asked) return;
    Log::Info("receive agent callback");
    answer.TrySetResult(AgentLoginResult::Ok({payload}));
  });
  const Subscription OnLoginFailCallback =
      reports.onLoginFail.Subscribe([=](const SdkError& error, const Sender& from) {
        if (from != asked) return;
        Notices::Toast(Texts::LoginError() + (error.errorCode.empty() ? "" : ": " + error.errorCode));
        answer.TrySetResult(AgentLoginResult::Err(error));
      });

  agent->callLogin(extra);
  const AgentLoginResult result = co_await answer.GetTask();
  Log::Info("receive message in subject observer");
  co_return result;
}

// Passwords

/// The views sign in by themselves: this waits for their first result, or for the player to close them.
Task<LoginGenericResult> LoginByPasswordAuth(CancellationToken token) {
  token.ThrowIfCancelled();
  const CompletionSource<LoginGenericResult> first;
  const auto OnClose = [first] { first.TrySetResult(LoginGenericResult::Err({LoginErrorCode::Cancelled})); };
  const auto OnLoginHandle = [first](const AccountGenericResult& event) {
    const auto& failure = event.Error;
    first.TrySetResult(event.IsOk() ? LoginGenericResult::Ok(Manager().State)
                                    : LoginGenericResult::Err({static_cast<LoginErrorCode>(failure.Error.ErrCode),
                                                               failure.Description, failure.Details}));
  };
  const Subscription listening[] = {EventSystem::Listen<>(NewUIEventEnum::CloseCloudSaveView, OnClose),
                                    EventSystem::Listen<>(NewUIEventEnum::CloseLoginView, OnClose),
                                    Manager().Events.LoginResultAction.Subscribe(OnLoginHandle)};

  IAccountWindows::Instance().ShowView();
  IAccountWindows::Instance().ShowPasswordLoginUI();
  co_return co_await WithCancellation(first.GetTask(), token);
}

/// One call of `Login`. It does at once all that needs no login view, and leaves that view to a subscription.
class SignIn : public std::enable_shared_from_this<SignIn> {
 public:
  explicit SignIn(AccountSdk::LoginOptions options)
      : options_(std::move(options)),
        type_(options_.Type.value_or(Manager().Config->GetDefaultGrantTypeKey())),
        auto_renew_(options_.AutoRenew.value_or(*AccountSdk::GetDefaultLoginOptionsByLoginType(type_).AutoRenew)) {}

  /// Misuse throws here, unless a renewal came before it.
  void Start() {
    if (const auto network = UserAuthExtensions::InternetReachabilityCheck(); !network.IsOk()) return Deliver(network);
    const bool renews = auto_renew_ && Manager().StoredSession();
    Run(renews);
    if (const auto misuse = renews ? nullptr : outcome_.GetTask().Exception()) std::rethrow_exception(misuse);
  }

  Task<LoginGenericResult> Finish(CancellationToken token) const {
    if (const std::optional<LoginGenericResult> result = co_await outcome_.GetTask()) co_return *result;
    const LoginGenericResult result = co_await LoginByPasswordAuth(token);
    LogChannelOutIfRefused(result);
    co_return result;
  }

 private:
  Task<> Run(bool renews) {
    try {
      if (renews) co_await LoginByRenewal();
      if (!outcome_.IsDone()) co_await LoginByUniversalType();
    } catch (const std::exception&) {
      outcome_.TrySetException(std::current_exception());
    }
    HideLoading();
  }

  Task<> LoginByRenewal() {
    ShowLoading();
    const LoginGenericResult result = co_await RenewSession(type_);
    HideLoading();
    // A logout or another sign-in has overtaken the renewal, and a fresh sign-in would undo that.
    const bool cancelled = FailedWith(result, LoginErrorCode::Cancelled);
    if (!cancelled) ShowUnlessUnauthenticated(result);
    if (options_.AfterRenew) options_.AfterRenew(result.IsOk());

    if (!result.IsOk() && !cancelled && !options_.DisableAutoLoginAfterAutoRenew) co_return;
    if (FailedWith(result, LoginErrorCode::Unauthenticated)) Manager().ExternalLogout();
    Deliver(result);
  }

  Task<> LoginByUniversalType() {
    using enum UniversalSdkType;
    if (type_ == Unknown) throw InvalidOperationError("invalid grantType config");
    if (!Manager().AcceptLoginType(type_)) {
      Deliver(UserAuthExtensions::UnsupportedLoginType());
    } else if (type_ == Email || type_ == Phone || type_ == AccountName) {
      outcome_.TrySetResult(std::nullopt);
    } else {
      ShowLoading();
      Deliver(co_await (type_ == Guest ? LoginByGuestAuth() : LoginByAgent(type_, options_.Extra, !auto_renew_)));
    }
  }

  void Deliver(const LoginGenericResult& result) const {
    LogChannelOutIfRefused(result);
    outcome_.TrySetResult(result);
  }

  void ShowLoading() {
    loading_ = !options_.DisableLoadingScreen;
    if (loading_) Notices::ShowLoading(Notices::kRequestSeconds);
  }

  void HideLoading() {
    if (std::exchange(loading_, false)) Notices::HideLoading();
  }

  const AccountSdk::LoginOptions options_;
  const UniversalSdkType type_;
  const bool auto_renew_;
  bool loading_ = false;
  /// Nothing when it is the login view's turn.
  const CompletionSource<std::optional<LoginGenericResult>> outcome_;
};

}  // namespace

AccountSdk::LoginOptions AccountSdk::GetDefaultLoginOptionsByLoginType(UniversalSdkType type) {
  using enum UniversalSdkType;
  return {.Type = type, .AutoRenew = type == Phone || type == Email || type == Steam || type == Guest};
}

Observable<LoginGenericResult> AccountSdk::Login(LoginOptions options) const {
  const auto signIn = std::make_shared<SignIn>(std::move(options));
  signIn->Start();
  return Observable<LoginGenericResult>([signIn](CancellationToken token) { return signIn->Finish(std::move(token)); });
}

Observable<LoginGenericResult> AccountSdk::Renew(UniversalSdkType loginType) const {
  return Observable<LoginGenericResult>::FromTask(RenewSession(loginType));
}

Observable<AgentLoginResult> AccountSdk::AgentLogin(UniversalSdkType type, const std::string& extra) {
  Log::Info("Call agentLogin");
  const auto agent = Manager().Hub().GetAccountAgent(type);
  if (!agent) throw InvalidOperationError("invalid agent config");
  return Observable<AgentLoginResult>::FromTask(AskAgent(agent, extra));
}

}  // namespace Tavimor::Services::Accounts
