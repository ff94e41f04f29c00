#include "accounts/sdk/login/user_auth_extensions.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/localization.h"
#include "base/async/waits.h"
#include "platform/device/device.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Accounts::UserAuthExtensions {
namespace {

using UserAuthService::LoginReply;
using UserAuthService::UserAuthClient;
using Logins = Observable<LoginGenericResult>;

/// A channel knows its users by its own ids. A guest's id is a secret, and so is not handed on.
void TellAgents(ViviRor::Agent::AgentHub& hub, UniversalSdkType type, const LoginReply& reply) {
  const auto& native = reply.NativeUser;
  const bool ofChannel = native && !native->Id.value_or("").empty() && type != UniversalSdkType::Guest;
  hub.userInfo.SetUserId(ofChannel ? *native->Id : std::to_string(reply.User->Id));
  hub.userInfo.SetUserName(ofChannel ? native->Name : "");
  if (const auto agent = hub.Account()) agent->callLoginConfirmSuccess(ofChannel ? native->Extra.value_or("") : "");
}

void LogFailure(UniversalSdkType type, const LoginFailure& failure) {
  const std::exception_ptr& error = failure.Exception;
  if (ErrorAs<Core::Errors::ApiException>(error)) {
    Log::Error("login failed, type: {0}, e: {1}, message: {2}, error: {3}, description: {4}", EnumName(type),
               Describe(error), MessageOf(error), EnumName(failure.Error), failure.Description.value_or(""));
  } else if (failure.Error == LoginErrorCode::UnExpectError) {
    Log::Error("login failed and got unknown exception, type: {0}, e: {1}, message: {2}", EnumName(type),
               Describe(error), MessageOf(error));
  }
}

}  // namespace

Logins LoginByCredential(const UserAuthClient& client, UniversalSdkType type, const std::string& credential) {
  return Logins::FromTask(SetupAgentHubUserInfoAndCatchApiException(
      type, client.LoginAsync({.LoginType = type, .Credential = credential})));
}

Logins LoginByPassword(const UserAuthClient& client, UniversalSdkType type, const std::string& account,
                       const std::string& password) {
  for (const LoginGenericResult& check : {AccountTypeCheck(type), InternetReachabilityCheck()}) {
    if (!check.IsOk()) return Logins::FromTask(CompletedTask(check));
  }
  return Logins::FromTask(SetupAgentHubUserInfoAndCatchApiException(
      type, client.LoginAsync({.LoginType = type, .Account = account, .Password = password})));
}

Task<LoginGenericResult> SetupAgentHubUserInfoAndCatchApiException(UniversalSdkType type, Task<LoginReply> request) {
  AccountStateManager& manager = AccountStateManager::Instance();
  try {
    const LoginReply reply = co_await ObserveOnMainThread(std::move(request));
    Log::Info("login success, type: {0}", EnumName(type));
    manager.Login(type, reply);
    TellAgents(manager.Hub(), type, reply);
    co_return LoginGenericResult::Ok(manager.State);
  } catch (const std::exception&) {
    const LoginFailure failure = ToLoginFailure(std::current_exception());
    manager.RecordBan(failure);
    LogFailure(type, failure);
    co_return LoginGenericResult::Err(failure);
  }
}

LoginGenericResult AccountTypeCheck(UniversalSdkType type) {
  const AccountStateManager& manager = AccountStateManager::Instance();
  return manager.AcceptLoginType(type) || manager.OnlyLoginByOAuth() ? LoginGenericResult::Ok({})
                                                                     : UnsupportedLoginType();
}

LoginGenericResult InternetReachabilityCheck() {
  if (Device::Instance().IsNetworkReachable()) return LoginGenericResult::Ok({});
  return LoginGenericResult::Err({LoginErrorCode::NetworkUnavailable, ErrorCodeText(LegacyErrCode::ConnectError)});
}

LoginGenericResult UnsupportedLoginType() {
  return LoginGenericResult::Err({LoginErrorCode::InvalidArgument,
                                  NetText("cloudsave/config_not_support_loginType", "暂时不支持此账号类型进行登录")});
}

void RevokeLatestSessionOrDefault(const UserAuthService::UserProfileClient& client) {
  [](Task<UserAuthService::LogoutReply> request) -> Task<> {
    try {
      co_await request;
    } catch (const std::exception& error) {
      Log::Warning("RevokeLatestSessionOrDefault failed: {0}", Describe(error));
    }
  }(client.LogoutAsync());
}

}  // namespace Tavimor::Services::Accounts::UserAuthExtensions
