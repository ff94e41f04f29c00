#pragma once

#include <cstdint>
#include <string>

#include "base/json/erased.h"
#include "core/native_adapter.h"
#include "core/rpc/rpc_client.h"
#include "platform/runtime/log.h"

namespace Tavimor::Services::Core {

/// The outcome of a call: the reply, or an error code. `E` is a 32-bit integer or an enum over one.
template <typename T, typename E = int32_t>
struct HttpResult {
  bool Ok = false;
  E ErrorCode{};
  T Data{};
};

/// The body with which a back-end function reports a failure.
template <typename T>
struct HttpError {
  T errorCode{};
  std::string message;
  bool ok = false;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("errorCode", &HttpError::errorCode), Json::Field("message", &HttpError::message),
                        Json::Field("ok", &HttpError::ok));
  }
};

/// Owns the RPC client of the service endpoint, and with it the HTTP client that all services share. Its calls never
/// raise, and any thread may make them; a source that does includes "base/json/json.h".
class TavimorSdkHttpClient {
 public:
  template <typename T>
  using HttpError = Core::HttpError<T>;

  // The client's own error codes. Any other is the back-end's.
  static constexpr int32_t kOtherFailure = 10003;
  static constexpr int32_t kNoNetwork = 10005;
  static constexpr int32_t kCancelled = 10006;
  static constexpr int32_t kServiceUnavailable = 10007;

  static constexpr Duration kDefaultTtl = 15s;

  /// Only the host of `endpoint` is kept, and whether it is HTTPS. Throws `FormatError` unless it is an absolute URL.
  TavimorSdkHttpClient(std::string_view endpoint, bool enableCustomDNSResolver,
                       RPC::CertificateValidationPolicy policy);

  /// `path` begins with "/". Neither `args` nor this object has to outlive the call.
  template <typename T, typename E = int32_t>
  Task<HttpResult<T, E>> Post(std::string path, Json::Source args, Duration ttl = kDefaultTtl) const {
    if (!NativeAdapter::IsNetworkReachability()) co_return {.ErrorCode = E(kNoNetwork)};
    try {
      co_return {.Ok = true, .Data = co_await Client.CallRpc<T>(path.substr(1), args, ttl)};
    } catch (const RPC::RPCHttpRequestException& e) {
      co_return {.ErrorCode = e.StatusCode() == 503 ? E(kServiceUnavailable) : HandleWebException<E>(e).errorCode};
    } catch (const CancelledError&) {
      co_return {.ErrorCode = E(kCancelled)};
    } catch (const std::exception& e) {
      Log::Error("SdkClient.Post(): " + Describe(e));
      co_return {.ErrorCode = E(kOtherFailure)};
    }
  }

  template <typename T, typename E = int32_t>
  Task<HttpResult<T, E>> CallFunction(const std::string& name, Json::Source args) const {
    return Post<T, E>("/functions/" + name, args);
  }

  /// The error body of a failed call. One that cannot be read is logged.
  template <typename E>
  static HttpError<E> HandleWebException(const RPC::RPCHttpRequestException& e) {
    try {
      HttpError<E> body;
      Json::Target(body).Read(e.Data());
      return body;
    } catch (const Json::JsonError&) {
      Log::Exception(std::current_exception());
      return {E(kOtherFailure), "unexpected error"};
    }
  }

  RPC::RPCClient Client;
};

}  // namespace Tavimor::Services::Core
