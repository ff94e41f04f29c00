#pragma once

#include "base/guid.h"
#include "core/rest/rest_client.h"

namespace Tavimor::GiftCode::V1 {

/// Why the service refuses an exchange.
enum class ErrorCode : int32_t {
  DuplicateExchange = 20000,
  VersionInvalid = 20001,
  ChannelInvalid = 20002,
  UnderStock = 20003,
  OutOfDate = 20004,
  Offline = 20005,
  CodeInvalid = 20006,
  BusyStatus = 20007,
  ErrorUnknown = 20008,
  GiftIdLimit = 20009,
};
BOOST_DESCRIBE_ENUM(ErrorCode, DuplicateExchange, VersionInvalid, ChannelInvalid, UnderStock, OutOfDate, Offline,
                    CodeInvalid, BusyStatus, ErrorUnknown, GiftIdLimit)

/// Those of the common codes that this service uses.
enum class CommonErrorCodes : int32_t {
  SUCCESS = 0,
  INVALID_INPUT = 1,
  NOT_FOUND = 2,
  ALREADY_EXISTS = 3,
  TEMPORARY_UNAVAILABLE = 4,
  INTERNAL_ERROR = 100,
};
BOOST_DESCRIBE_ENUM(CommonErrorCodes, SUCCESS, INVALID_INPUT, NOT_FOUND, ALREADY_EXISTS, TEMPORARY_UNAVAILABLE,
                    INTERNAL_ERROR)

struct ExchangeRequest {
  std::string Code;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("code", &ExchangeRequest::Code).Required()); }
};

struct ExchangeReply {
  Guid Id;
  /// The gift's payload.
  std::optional<std::string> Content;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &ExchangeReply::Id),
                        Json::Field("content", &ExchangeReply::Content).OmitAbsent());
  }
};

/// Exchanges a gift code for its gift. Usable from any thread.
class GiftCodeClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  /// Is sent even while the device reports no network.
  Task<ExchangeReply> ExchangeAsync(const ExchangeRequest& body, CancellationToken token = {}) const;
};

/// Has the gift-code service refresh its stock information. Usable from any thread.
class ScheduleClient : public Services::Core::Rest::ServiceClient {
 public:
  using ServiceClient::ServiceClient;

  Task<> RefreshStockInfoPostAsync(CancellationToken token = {}) const;
  Task<> RefreshStockInfoGetAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::GiftCode::V1
