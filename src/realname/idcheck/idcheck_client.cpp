/*
 * Sends each call of the identity-check service as a POST and reads the answer into the type given
 * to `Post`. Calls without such a type return a bare `Task<>`, so their callers learn only that
 * the call ended well or failed. Failure statuses are declared in two places: those shared by the
 * whole client in the constructor, and the one for a missing identity at the two lookups.
 */
#include "realname/idcheck/idcheck_client.h"

#include "base/json/json.h"

namespace Tavimor::Idcheck::V1 {
namespace {

using namespace Services::Core::Rest;

// The text says that the user does not exist or has no identity number. For a lookup, this status
// is therefore an answer about the user.
constexpr DeclaredStatus kNoIdentity{404, "用户不存在或用户身份证号为空"};

}  // namespace

// The statuses listed here apply to the client as a whole. One that has a meaning for a single
// call belongs on that call's `Endpoint`, as with `kNoIdentity`.
IdcheckClient::IdcheckClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient)
    : ServiceClient(
          std::move(baseUrl), std::move(httpClient),
          {.Offline = OfflineCheck::AfterFailedSend, .Statuses = {{400, "参数错误"}, {500, "服务器内部错误", false}}}) {
}

Task<ValidateResponse> IdcheckClient::ValidateAsync(const ValidateRequest& body, CancellationToken token) const {
  return Post<ValidateResponse>("/Idcheck/Validate", body, token);
}

Task<GetIdentityResponse> IdcheckClient::GetIdentityAsync(CancellationToken token) const {
  return Post<GetIdentityResponse>(Endpoint("/Idcheck/GetIdentity").With(kNoIdentity), token);
}

Task<> IdcheckClient::NotifyUserSessionAsync(const NotifyUserSessionRequest& body, CancellationToken token) const {
  return Post("/Idcheck/NotifyUserSession", body, token);
}

Task<> IdcheckClient::SessionHeartBeatAsync(const SessionHeartBeatRequest& body, CancellationToken token) const {
  return Post("/Idcheck/SessionHeartBeat", body, token);
}

Task<GetPurchasedAmountResponse> IdcheckClient::GetPurchasedAmountAsync(CancellationToken token) const {
  return Post<GetPurchasedAmountResponse>("/Idcheck/GetPurchasedAmount", token);
}

Task<> IdcheckClient::GameTimeReportAsync(const GameTimeReportRequest& body, CancellationToken token) const {
  return Post("/Idcheck/GameTimeReport", body, token);
}

Task<GetGameTimeResponse> IdcheckClient::GetGameTimeAsync(const GetGameTimeRequest& body,
                                                          CancellationToken token) const {
  return Post<GetGameTimeResponse>("/Idcheck/GetGameTime", body, token);
}

Task<ValidateVNResponse> IdcheckClient::ValidateVNAsync(const ValidateVNRequest& body, CancellationToken token) const {
  return Post<ValidateVNResponse>("/Idcheck/ValidateVN", body, token);
}

// Declares the same 404 as `GetIdentityAsync`, so callers can treat a missing identity alike for
// both countries.
Task<GetIdentityVNResponse> IdcheckClient::GetIdentityVNAsync(CancellationToken token) const {
  return Post<GetIdentityVNResponse>(Endpoint("/Idcheck/GetIdentityVN").With(kNoIdentity), token);
}

}  // namespace Tavimor::Idcheck::V1
