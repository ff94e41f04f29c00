#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/enum.hpp>

#include "base/error.h"
#include "base/json/fields.h"
#include "base/ordered_map.h"
#include "platform/http/headers.h"

namespace Tavimor::Services::Core::Errors {

/// The codes of `ErrorResponse::Error` that belong to no one service. Unscoped, so that they compare with that number.
enum CommonErrorCodes : int32_t {
  SUCCESS = 0,
  INVALID_INPUT = 1,
  NOT_FOUND = 2,
  ALREADY_EXISTS = 3,
  TEMPORARY_UNAVAILABLE = 4,
  CLOSED = 5,
  NETWORK_UNREACHABLE = 30,
  NETWORK_TIMEOUT = 31,
  NETWORK_UNTRUSTED = 32,
  RATE_LIMITED = 33,
  OVERLOAD = 34,
  INTERNAL_ERROR = 100,
};
BOOST_DESCRIBE_ENUM(CommonErrorCodes, SUCCESS, INVALID_INPUT, NOT_FOUND, ALREADY_EXISTS, TEMPORARY_UNAVAILABLE, CLOSED,
                    NETWORK_UNREACHABLE, NETWORK_TIMEOUT, NETWORK_UNTRUSTED, RATE_LIMITED, OVERLOAD, INTERNAL_ERROR)

/// The error body of the service APIs.
struct ErrorResponse {
  using Details = OrderedMap<std::string, std::optional<std::string>>;

  int32_t Error = 0;
  std::optional<std::string> Msg;
  std::optional<Details> Errordetails;
  /// The local cause behind a body that no server sent.
  std::exception_ptr Exception;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("error", &ErrorResponse::Error),
                        Json::Field("msg", &ErrorResponse::Msg).OmitAbsent(),
                        Json::Field("errordetails", &ErrorResponse::Errordetails).OmitAbsent());
  }
};

/// A failed call of a REST client: what the errors of the service APIs and of the game server have in common.
/// Immutable.
class ApiError : public Error {
 public:
  ApiError(const std::string& message, int statusCode, std::optional<std::string> response, Http::Headers headers,
           std::exception_ptr innerException);

  int StatusCode() const { return status_code_; }
  /// The whole text of the answer, of which the message holds only the start.
  const std::optional<std::string>& Response() const { return response_; }
  std::string ToString() const;

 protected:
  const Http::Headers& Headers() const { return headers_; }

 private:
  int status_code_;
  std::optional<std::string> response_;
  Http::Headers headers_;
};

/// A failed call of a service API. It always has an error body, so that callers branch on `Result().Error` alone,
/// whether or not a server answered.
class ApiException : public ApiError {
 public:
  /// The status codes of a call that got no answer: the device was offline, or the cause says what went wrong.
  static constexpr int kOffline = -100;
  static constexpr int kNoAnswer = -1;

  /// With the error body that the server sent.
  ApiException(const std::string& message, int statusCode, std::optional<std::string> response, Http::Headers headers,
               ErrorResponse result, std::exception_ptr innerException);
  /// Makes a body up from the status and the cause.
  ApiException(const std::string& message, int statusCode, std::optional<std::string> response, Http::Headers headers,
               std::exception_ptr innerException);

  /// Its `Errordetails` are present and hold "TraceId".
  const ErrorResponse& Result() const { return result_; }
  /// Whether the server sent that body.
  bool HasServerBody() const { return has_server_body_; }

 private:
  ErrorResponse result_;
  bool has_server_body_ = false;
};

}  // namespace Tavimor::Services::Core::Errors
