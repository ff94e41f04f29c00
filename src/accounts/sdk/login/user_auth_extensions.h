#pragma once

#include <string>

#include "accounts/clients/clients.h"
#include "accounts/sdk/login/login_errors.h"
#include "base/async/observable.h"

/// The sign-in requests, which record their outcome in the account state and raise no event. They are called on the
/// main thread, begin at once, and deliver there.
namespace Tavimor::Services::Accounts::UserAuthExtensions {

Observable<LoginGenericResult> LoginByCredential(const UserAuthService::UserAuthClient& client, UniversalSdkType type,
                                                 const std::string& credential);
Observable<LoginGenericResult> LoginByPassword(const UserAuthService::UserAuthClient& client, UniversalSdkType type,
                                               const std::string& account, const std::string& password);

/// Signs the user of the reply in and tells the agents, or turns the request's error into a failure.
Task<LoginGenericResult> SetupAgentHubUserInfoAndCatchApiException(UniversalSdkType type,
                                                                   Task<UserAuthService::LoginReply> request);

/// Each succeeds without data, or gives the failure that ends the sign-in.
LoginGenericResult AccountTypeCheck(UniversalSdkType type);
LoginGenericResult InternetReachabilityCheck();
LoginGenericResult UnsupportedLoginType();

/// Ends the session of the current token at the service, without waiting. The request takes the token now, so it cannot
/// hit the sign-in that follows.
void RevokeLatestSessionOrDefault(const UserAuthService::UserProfileClient& client);

}  // namespace Tavimor::Services::Accounts::UserAuthExtensions
