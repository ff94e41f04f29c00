#pragma once

#include <optional>

#include "base/error.h"

namespace Tavimor::Http {

/// Why a request got no complete answer.
enum class Failure {
  /// The host name did not resolve.
  Name,
  Connect,
  Send,
  /// The connection broke or closed before the answer was complete.
  Receive,
  Timeout,
  Cancelled,
  /// The server's certificate was refused.
  TlsTrust,
  /// The TLS handshake failed for another reason.
  TlsHandshake,
  /// The URL or a redirect is not HTTPS although the request demands it.
  Insecure,
  /// The answer is not HTTP, redirects without end, or lacks the length that the request demands.
  Protocol,
};

/// A request got no complete answer. An answer with an error status is no such failure.
class RequestError : public Error {
 public:
  RequestError(Failure kind, const std::string& message, std::exception_ptr cause = nullptr, bool after_headers = false)
      : Error(message, std::move(cause)), kind_(kind), after_headers_(after_headers) {}

  Failure Kind() const { return kind_; }
  /// Whether the status and the headers had arrived, so that it was the body which failed.
  bool AfterHeaders() const { return after_headers_; }

 private:
  Failure kind_;
  bool after_headers_;
};

/// The kind of the failed or cancelled request in the chain of `error`; none when the chain holds neither.
inline std::optional<Failure> FailureOf(const std::exception_ptr& error) {
  if (const auto* failed = FindInChain<RequestError>(error)) return failed->Kind();
  if (FindInChain<TimeoutError>(error)) return Failure::Timeout;
  if (FindInChain<CancelledError>(error)) return Failure::Cancelled;
  return std::nullopt;
}

}  // namespace Tavimor::Http
