#pragma once

#include "core/rest/rest_client.h"
#include "realname/idcheck/models.h"

namespace Tavimor::Idcheck::V1 {

/// Identities, spending and play time of whoever the HTTP client's bearer token names. The service has a gateway of its
/// own, so `baseUrl` is absolute. Usable from any thread; tasks end on the pool.
class IdcheckClient : public Services::Core::Rest::ServiceClient {
 public:
  IdcheckClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient);
  virtual ~IdcheckClient() = default;

  virtual Task<ValidateResponse> ValidateAsync(const ValidateRequest& body, CancellationToken token = {}) const;
  virtual Task<GetIdentityResponse> GetIdentityAsync(CancellationToken token = {}) const;
  virtual Task<> NotifyUserSessionAsync(const NotifyUserSessionRequest& body, CancellationToken token = {}) const;
  virtual Task<> SessionHeartBeatAsync(const SessionHeartBeatRequest& body, CancellationToken token = {}) const;
  virtual Task<GetPurchasedAmountResponse> GetPurchasedAmountAsync(CancellationToken token = {}) const;
  virtual Task<> GameTimeReportAsync(const GameTimeReportRequest& body, CancellationToken token = {}) const;
  virtual Task<GetGameTimeResponse> GetGameTimeAsync(const GetGameTimeRequest& body,
                                                     CancellationToken token = {}) const;
  virtual Task<ValidateVNResponse> ValidateVNAsync(const ValidateVNRequest& body, CancellationToken token = {}) const;
  virtual Task<GetIdentityVNResponse> GetIdentityVNAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::Idcheck::V1
