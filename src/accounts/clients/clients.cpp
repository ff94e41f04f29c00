#include "accounts/clients/clients.h"

#include "accounts/clients/error_codes.h"
#include "base/json/json.h"
#include "core/json_converters.h"
#include "platform/device/device.h"
#include "platform/http/status.h"
#include "platform/runtime/log.h"

namespace Tavimor::Services::UserAuthService {
namespace {

void RefuseWhileOffline(Http::Client&, Http::Request&) {
  if (Device::Instance().IsNetworkReachable()) return;
  throw Core::Errors::ApiException(
      "Bad Request", 400, std::nullopt, {},
      {.Error = static_cast<int32_t>(LoginErrorKind::NetworkUnavailable), .Msg = "Network unavailable"}, nullptr);
}

void LogResponse(Http::Client&, const Http::Response& response) {
  Log::Info("[UserAuthClient] received response: {}", Http::StatusName(response.Status));
}

void AddConverters(Json::Options& settings) {
  Core::LongToStringConverter::AddTo(settings);
  Core::NumericDictionaryConverter::AddTo(settings);
}

}  // namespace

UserAuthClient::UserAuthClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient)
    : ServiceClient(std::move(baseUrl), std::move(httpClient),
                    {.PrepareRequest = RefuseWhileOffline,
                     .ProcessResponse = LogResponse,
                     .UpdateJsonSerializerSettings = AddConverters}) {}

Task<LoginReply> UserAuthClient::LoginAsync(const LoginArgs& body, CancellationToken token) const {
  return Post<LoginReply>("/UserAuth/Login", body, token);
}

Task<LoginReply> UserAuthClient::RegisterByPhoneAsync(const RegisterByPhoneArgs& body, CancellationToken token) const {
  return Post<LoginReply>("/UserAuth/RegisterByPhone", body, token);
}

Task<> UserAuthClient::RegisterByEmailAsync(const RegisterByEmailArgs& body, CancellationToken token) const {
  return Post("/UserAuth/RegisterByEmail", body, token);
}

Task<> UserAuthClient::SendVerificationCodeAsync(const SendVerificationCodeArgs& body, CancellationToken token) const {
  return Post("/UserAuth/SendVerificationCode", body, token);
}

Task<> UserAuthClient::ValidateVerificationCodeAsync(const VerifyCodeArgs& body, CancellationToken token) const {
  return Post("/UserAuth/ValidateVerificationCode", body, token);
}

Task<> UserAuthClient::ResetPasswordByEmailAsync(const ResetPasswordByEmailArgs& body, CancellationToken token) const {
  return Post("/UserAuth/ResetPasswordByEmail", body, token);
}

Task<> UserAuthClient::ResetPasswordByPhoneAsync(const ResetPasswordByPhoneArgs& body, CancellationToken token) const {
  return Post("/UserAuth/ResetPasswordByPhone", body, token);
}

Task<LoginReply> UserAuthClient::PasswordAsync(const PasswordLogin& body, CancellationToken token) const {
  return Post<LoginReply>("/UserAuth/Password", body, token);
}

Task<LoginReply> UserAuthClient::GooglePlayLoginAsync(const GooglePlayLoginArgs& body, CancellationToken token) const {
  return Post<LoginReply>("/UserAuth/GooglePlayLogin", body, token);
}

Task<LoginReply> UserAuthClient::GooglePlayAsync(const GooglePlayLoginArgs& body, CancellationToken token) const {
  return Post<LoginReply>("/UserAuth/GooglePlay", body, token);
}

Task<> UserAuthClient::CancelDeactivationRequestAsync(const CancelDeactivationRequestArgs& body,
                                                      CancellationToken token) const {
  return Post("/UserAuth/CancelDeactivationRequest", body, token);
}

UserProfileClient::UserProfileClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient)
    : ServiceClient(std::move(baseUrl), std::move(httpClient),
                    {.ProcessResponse = LogResponse, .UpdateJsonSerializerSettings = AddConverters}) {}

Task<LogoutReply> UserProfileClient::LogoutAsync(CancellationToken token) const {
  return Post<LogoutReply>("/UserProfile/Logout", token);
}

Task<LoginReply> UserProfileClient::GetUserProfileAsync(const GetUserProfileWhereInput& body,
                                                        CancellationToken token) const {
  return Post<LoginReply>("/UserProfile/GetUserProfile", body, token);
}

Task<LoginReply> UserProfileClient::UpdatePasswordAuthInfoAsync(const EditUserProfileArgs& body,
                                                                CancellationToken token) const {
  return Post<LoginReply>("/UserProfile/UpdatePasswordAuthInfo", body, token);
}

Task<InspectResult> UserProfileClient::InspectAsync(const InspectArgs& body, CancellationToken token) const {
  return Post<InspectResult>("/UserProfile/Inspect", body, token);
}

Task<UserProfile> UserProfileClient::BindAsync(const BindArgs& body, CancellationToken token) const {
  return Post<UserProfile>("/UserProfile/Bind", body, token);
}

Task<InspectResult> UserProfileClient::InspectWithGooglePlayAsync(const GooglePlayLoginArgs& body,
                                                                  CancellationToken token) const {
  return Post<InspectResult>("/UserProfile/InspectWithGooglePlay", body, token);
}

Task<InspectResult> UserProfileClient::InspectWithAppleIdAsync(const AppleLogin& body, CancellationToken token) const {
  return Post<InspectResult>("/UserProfile/InspectWithAppleId", body, token);
}

Task<GooglePlayProfile> UserProfileClient::BindingWithGooglePlayAsync(const GooglePlayLoginArgs& body,
                                                                      CancellationToken token) const {
  return Post<GooglePlayProfile>("/UserProfile/BindingWithGooglePlay", body, token);
}

Task<AppleProfile> UserProfileClient::BindingWithAppleIdAsync(const AppleLogin& body, CancellationToken token) const {
  return Post<AppleProfile>("/UserProfile/BindingWithAppleId", body, token);
}

}  // namespace Tavimor::Services::UserAuthService
