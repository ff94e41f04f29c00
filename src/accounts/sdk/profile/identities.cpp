// `AccountSdk`'s view of the signed-in account: its profile, and the Google and Apple identities bound to it.

#include "accounts/sdk/account_sdk.h"
#include "base/async/waits.h"
#include "base/json/json.h"
#include "platform/runtime/log.h"

namespace Tavimor::Services::Accounts {
namespace {

using Core::Errors::ApiException;
using UserAuthService::AppleLogin;
using UserAuthService::GooglePlayLoginArgs;
using BindErrorKind = AccountSdk::BindErrorKind;
using BindResult = AccountSdk::BindGenericResult;
using InspectResult = AccountSdk::InspectGenericResult;
using AgentLogin = Observable<AccountSdk::AgentLoginResult>;
using Manager = std::shared_ptr<AccountStateManager>;

template <typename Kind>
Failure<Kind> AgentFailure(const ViviRor::Agent::SdkError& error) {
  return {.Error = Kind::NativeClientError,
          .Exception = std::make_exception_ptr(NativeClientException(error.errorCode, error.message))};
}

Task<std::shared_ptr<SdkState>> RefreshUser(Manager manager) {
  const UserAuthService::LoginReply reply = co_await manager->FetchProfile();
  manager->State->User = User::From(reply);
  Log::Info("[nativeUserInfo] refresh user profile, nativeUser is null: {0}", !reply.NativeUser);
  co_return manager->State;
}

template <typename Identity>
Task<> StoreIdentity(Manager manager, std::optional<Identity> User::* place, Task<Identity> request) {
  const std::string session = manager->State->Session.Token;
  const Identity identity = co_await ObserveOnMainThread(std::move(request));
  if (manager->State->Session.Token == session) manager->State->User.*place = identity;  // else it is another user's
}

/// Throws at once for a type or a payload that cannot be sent; the request's errors come through the task.
Task<> SendBinding(const Manager& manager, UniversalSdkType type, const std::string& payload) {
  const UserAuthService::UserProfileClient& client = *manager->Client.UserProfile;
  std::exception_ptr unreadable;
  try {
    if (type == UniversalSdkType::Google) {
      return StoreIdentity(manager, &User::GooglePlay,
                           client.BindingWithGooglePlayAsync(Json::Read<GooglePlayLoginArgs>(payload)));
    }
    if (type == UniversalSdkType::Apple) {
      return StoreIdentity(manager, &User::Apple, client.BindingWithAppleIdAsync(Json::Read<AppleLogin>(payload)));
    }
  } catch (const Json::JsonError&) {
    unreadable = std::current_exception();
  }
  throw NotSupportedError("bind type not supported", unreadable);
}

Task<BindResult> BindIdentity(Manager manager, UniversalSdkType type, AgentLogin login) {
  const AccountSdk::AgentLoginResult answer = co_await login;
  Log::Info("send bind request, type: {0}", EnumName(type));
  if (!answer.IsOk()) co_return BindResult::Err(AgentFailure<BindErrorKind>(answer.Error));

  const Task<> request = SendBinding(manager, type, answer.Data.Json);
  try {
    co_await request;
    Log::Info("bind success, type: {0}", EnumName(type));
    co_return BindResult::Ok(manager->State);
  } catch (const ApiException& refusal) {
    Log::Error("bind failed and got api exception, type: {0}", EnumName(type));
    co_return BindResult::Err(
        {.Error = static_cast<BindErrorKind>(refusal.Result().Error), .Exception = std::current_exception()});
  } catch (const std::exception& error) {
    Log::Error("bind failed and got unknown exception, type: {0}, e: {1}", EnumName(type), Describe(error));
    co_return BindResult::Err({.Error = BindErrorKind::Unauthenticated, .Exception = std::current_exception()});
  }
}

Task<InspectResult> InspectIdentity(Manager manager, UniversalSdkType type, AgentLogin login) {
  const AccountSdk::AgentLoginResult answer = co_await login;
  if (!answer.IsOk()) co_return InspectResult::Err(AgentFailure<UserAuthService::InspectErrorKind>(answer.Error));

  const UserAuthService::UserProfileClient& client = *manager->Client.UserProfile;
  const std::string& payload = answer.Data.Json;
  const auto request = type == UniversalSdkType::Apple
                           ? client.InspectWithAppleIdAsync(Json::Read<AppleLogin>(payload))
                           : client.InspectWithGooglePlayAsync(Json::Read<GooglePlayLoginArgs>(payload));
  try {
    co_return InspectResult::Ok(co_await ObserveOnMainThread(request));
  } catch (const ApiException&) {
    Log::Error("inspect failed and got api exception, type: {0}", EnumName(type));
  } catch (const std::exception&) {
    Log::Exception(std::current_exception());
  }
  co_return InspectResult::Ok({.Ok = false});
}

}  // namespace

Observable<std::shared_ptr<SdkState>> AccountSdk::GetUserProfile(GetUserProfileMode mode) const {
  return Observable<std::shared_ptr<SdkState>>::FromTask(
      mode == GetUserProfileMode::Local ? CompletedTask(StateManager->State) : RefreshUser(StateManager));
}

Observable<BindResult> AccountSdk::Bind(UniversalSdkType type, const std::string& extra) const {
  using enum UniversalSdkType;
  if (type == Unknown) type = StateManager->Config->GetDefaultGrantTypeKey();
  if (type == Unknown) throw InvalidOperationError("invalid grantType config");
  if (type == Email || type == Phone || type == AccountName)
    throw NotSupportedError("Binding a password account is not implemented.");
  return Observable<BindResult>::FromTask(BindIdentity(StateManager, type, AgentLogin(type, extra)));
}

Observable<InspectResult> AccountSdk::Inspect(UniversalSdkType type) const {
  if (type != UniversalSdkType::Google && type != UniversalSdkType::Apple)
    throw NotSupportedError("inspect type not supported");
  return Observable<InspectResult>::FromTask(InspectIdentity(StateManager, type, AgentLogin(type)));
}

}  // namespace Tavimor::Services::Accounts
