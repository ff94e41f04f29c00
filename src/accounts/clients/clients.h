#pragma once

#include "accounts/clients/replies.h"
#include "accounts/clients/requests.h"
#include "core/rest/rest_client.h"

namespace Tavimor::Services::UserAuthService {

/// Sign-in, registration, verification codes, password reset and reactivation. Without a network a call fails as a "Bad
/// Request" with the error 10005. Usable from any thread; tasks end on the pool.
class UserAuthClient : public Core::Rest::ServiceClient {
 public:
  UserAuthClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient);
  virtual ~UserAuthClient() = default;

  virtual Task<LoginReply> LoginAsync(const LoginArgs& body, CancellationToken token = {}) const;
  virtual Task<LoginReply> RegisterByPhoneAsync(const RegisterByPhoneArgs& body, CancellationToken token = {}) const;
  virtual Task<> RegisterByEmailAsync(const RegisterByEmailArgs& body, CancellationToken token = {}) const;
  virtual Task<> SendVerificationCodeAsync(const SendVerificationCodeArgs& body, CancellationToken token = {}) const;
  virtual Task<> ValidateVerificationCodeAsync(const VerifyCodeArgs& body, CancellationToken token = {}) const;
  virtual Task<> ResetPasswordByEmailAsync(const ResetPasswordByEmailArgs& body, CancellationToken token = {}) const;
  virtual Task<> ResetPasswordByPhoneAsync(const ResetPasswordByPhoneArgs& body, CancellationToken token = {}) const;
  virtual Task<LoginReply> PasswordAsync(const PasswordLogin& body, CancellationToken token = {}) const;
  virtual Task<LoginReply> GooglePlayLoginAsync(const GooglePlayLoginArgs& body, CancellationToken token = {}) const;
  virtual Task<LoginReply> GooglePlayAsync(const GooglePlayLoginArgs& body, CancellationToken token = {}) const;
  virtual Task<> CancelDeactivationRequestAsync(const CancelDeactivationRequestArgs& body,
                                                CancellationToken token = {}) const;
};

/// The account of whoever the HTTP client's bearer token names: its profile, its bound identities and its session.
/// Usable from any thread; tasks end on the pool.
class UserProfileClient : public Core::Rest::ServiceClient {
 public:
  UserProfileClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient);
  virtual ~UserProfileClient() = default;

  virtual Task<LogoutReply> LogoutAsync(CancellationToken token = {}) const;
  virtual Task<LoginReply> GetUserProfileAsync(const GetUserProfileWhereInput& body,
                                               CancellationToken token = {}) const;
  virtual Task<LoginReply> UpdatePasswordAuthInfoAsync(const EditUserProfileArgs& body,
                                                       CancellationToken token = {}) const;
  virtual Task<InspectResult> InspectAsync(const InspectArgs& body, CancellationToken token = {}) const;
  virtual Task<UserProfile> BindAsync(const BindArgs& body, CancellationToken token = {}) const;
  virtual Task<InspectResult> InspectWithGooglePlayAsync(const GooglePlayLoginArgs& body,
                                                         CancellationToken token = {}) const;
  virtual Task<InspectResult> InspectWithAppleIdAsync(const AppleLogin& body, CancellationToken token = {}) const;
  virtual Task<GooglePlayProfile> BindingWithGooglePlayAsync(const GooglePlayLoginArgs& body,
                                                             CancellationToken token = {}) const;
  virtual Task<AppleProfile> BindingWithAppleIdAsync(const AppleLogin& body, CancellationToken token = {}) const;
};

}  // namespace Tavimor::Services::UserAuthService
