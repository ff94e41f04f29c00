/*
 * Turns the exception of a failed request into a status, a raw message and a localized one.
 * `MapFailure` settles timeouts and errors that are no `ApiException`, and hands the rest to
 * `MapApiFailure`, which looks at the certificate, then the service's own reply, then the status
 * code. The first that applies decides.
 */
#include "realname/service_call.h"

#include "base/json/value.h"
#include "core/errors/api_exception.h"
#include "platform/http/error.h"
#include "platform/runtime/log.h"

namespace Tavimor::RealName {
namespace {

using namespace Services::Core::Errors;

constexpr int kOk = 200;

constexpr Term kTimedOut{"realname/networktimeout", "网络超时"};
constexpr Term kUnreachable{"realname/network_unreachable", "网络连接不可达，请检查是否开启网络连接"};
constexpr Term kNetworkFailed{"realname/network_exception", "网络连接异常"};
constexpr Term kBadCertificate{"realname/certificate_authentication_exception",
                               "证书校验失败，请检查系统时钟是否设置正确"};

bool IsTlsFailure(const ApiException& error) {
  const auto failure = Http::FailureOf(error.Cause());
  return failure == Http::Failure::TlsTrust || failure == Http::Failure::TlsHandshake;
}

/// Throws `Json::JsonError` when the service's answer is not a JSON object.
StatusError MapApiFailure(const ApiException& error, const FailureTexts& texts) {
  // Judged by the cause, before a reply or the status code can decide the outcome.
  if (IsTlsFailure(error))
    return {CertificateAuthenticationException, "Certificate AuthenticationException", kBadCertificate.Localized()};

  // A reply in the details outranks the status code, and its `msg` serves as both messages,
  // untranslated. An absent or empty reply falls through to the switch.
  if (const std::string response = error.Result().Errordetails->ValueOr("Response", {}).value_or("");
      !response.empty()) {
    const std::string message = Json::Parse(response).AsObject().ValueOr("msg", {}).ToString();
    Log::Error("{}{}", texts.LogPrefix, message);
    return {error.StatusCode(), message, message};
  }

  switch (error.StatusCode()) {
    case ApiException::kOffline:
      Log::Error("{}NETWORK_UNREACHABLE", texts.LogPrefix);
      return {NETWORK_UNREACHABLE, "NETWORK_UNREACHABLE", kUnreachable.Localized()};
    case ApiException::kNoAnswer:
      return {NetWorkError, error.what(), kNetworkFailed.Localized()};
    // Reports `NetWorkError` in place of 200, which would read as success.
    case kOk:
      return {NetWorkError, error.what(), texts.UnreadableReply.Localized()};
    // A status of 503 without a `Msg`, for example, gives 503 and two empty messages.
    default:
      const std::string message = error.Result().Msg.value_or("");
      return {error.StatusCode(), message, message};
  }
}

}  // namespace

void NotImplemented() { throw NotSupportedError("The method or operation is not implemented."); }

StatusError MapFailure(const std::exception_ptr& failure, const FailureTexts& texts) {
  if (ErrorAs<TimeoutError>(failure)) return {NETWORK_TIMEOUT, "NetWork TimeOut", kTimedOut.Localized()};
  const auto* error = ErrorAs<ApiException>(failure);
  if (!error) return {UnkonwnError, MessageOf(failure), texts.Unexpected.Localized()};
  try {
    return MapApiFailure(*error, texts);
  } catch (const Json::JsonError&) {
    // The parse error is no `ApiException`, so this second pass stops at `Unexpected` and goes no
    // deeper. A 502 with an HTML body thus ends as `UnkonwnError`, not as 502.
    return MapFailure(std::current_exception(), texts);
  }
}

}  // namespace Tavimor::RealName
