#include "core/errors/api_exception.h"

#include <fmt/core.h>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/http/error.h"

namespace Tavimor::Services::Core::Errors {
namespace {

constexpr size_t kQuotedResponseLength = 512;
constexpr int kTooManyRequests = 429;
constexpr int kDefaultRetrySeconds = 10;

/// The back-end spells this header in lower case, and no other spelling counts.
std::string TraceId(const Http::Headers& headers) {
  for (const auto& [name, values] : headers)
    if (name == "x-trace-id") return values.front();
  return {};
}

int RetrySeconds(const Http::Headers& headers) {
  const std::vector<std::string> values = headers.Values("Retry-After");
  return values.empty() ? kDefaultRetrySeconds : ParseInteger(values.back()).value_or(0);
}

CommonErrorCodes Classify(const std::exception_ptr& cause) {
  if (ErrorAs<CancelledError>(cause)) return NETWORK_TIMEOUT;
  const auto* failed = ErrorAs<Http::RequestError>(cause);
  if (!failed) return INTERNAL_ERROR;
  switch (failed->Kind()) {
    case Http::Failure::TlsTrust:
    case Http::Failure::TlsHandshake:
      return NETWORK_UNTRUSTED;
    case Http::Failure::Timeout:
    case Http::Failure::Cancelled:
      return NETWORK_TIMEOUT;
    default:
      return NETWORK_UNREACHABLE;
  }
}

CommonErrorCodes CodeOf(int status, const std::exception_ptr& cause) {
  if (status == ApiException::kOffline) return NETWORK_UNREACHABLE;
  if (status == ApiException::kNoAnswer) return Classify(cause);
  return status == kTooManyRequests ? RATE_LIMITED : INTERNAL_ERROR;
}

}  // namespace

ApiError::ApiError(const std::string& message, int statusCode, std::optional<std::string> response,
                   Http::Headers headers, std::exception_ptr innerException)
    : Error(fmt::format("{}\n\nStatus: {}\nResponse: \n{}", message, statusCode,
                        response ? Utf16Prefix(*response, kQuotedResponseLength) : "(null)"),
            std::move(innerException)),
      status_code_(statusCode),
      response_(std::move(response)),
      headers_(std::move(headers)) {}

std::string ApiError::ToString() const {
  return fmt::format("HTTP Response: \n\n{0}\n\n{1}", response_.value_or(""), Describe(*this));
}

ApiException::ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
                           Http::Headers headers, ErrorResponse result, std::exception_ptr innerException)
    : ApiError(message, statusCode, std::move(response), std::move(headers), std::move(innerException)),
      result_(std::move(result)),
      has_server_body_(true) {
  if (!result_.Errordetails) result_.Errordetails.emplace();
  result_.Errordetails->Set("TraceId", TraceId(Headers()));
}

ApiException::ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
                           Http::Headers headers, std::exception_ptr innerException)
    : ApiError(message, statusCode, std::move(response), std::move(headers), std::move(innerException)),
      result_{.Error = CodeOf(statusCode, Cause()),
              .Msg = fmt::format("Internal server error, status code: {}", statusCode),
              .Errordetails = ErrorResponse::Details{{"Response", Response()}, {"TraceId", TraceId(Headers())}},
              .Exception = Cause()} {
  if (statusCode == kTooManyRequests) result_.Errordetails->Set("Retry-After", std::to_string(RetrySeconds(Headers())));
}

}  // namespace Tavimor::Services::Core::Errors
