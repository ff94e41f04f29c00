#pragma once

#include "core/rest/rest_client.h"

namespace Tavimor::ServerTime::V1 {

struct UtcNowResponse {
  /// Unix time in milliseconds, as the server wrote it.
  std::optional<std::string> Time;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("time", &UtcNowResponse::Time).OmitAbsent()); }
};

/// Asks for the server's clock, which the player cannot set. Usable from any thread.
class TimeClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<UtcNowResponse> UtcNowAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::ServerTime::V1
