#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/enum.h"

namespace Tavimor::Http {
class Client;
}

namespace Tavimor::RPC {

/// `Loose` is the platform's standard validation, and `ValidateTavimorHosts` is `PassesStrictCheck`.
enum class CertificateValidationPolicy { Loose = 1, ValidateTavimorHosts = 2 };
BOOST_DESCRIBE_ENUM(CertificateValidationPolicy, Loose, ValidateTavimorHosts)

/// A call was answered with a status outside 200 to 299. The message is that status's name.
class RPCHttpRequestException : public Error {
 public:
  RPCHttpRequestException(int statusCode, std::string data);

  int StatusCode() const { return status_code_; }
  /// The text of the answer.
  const std::string& Data() const { return data_; }

 private:
  int status_code_;
  std::string data_;
};

/// Carries a JSON payload to a path of one server, and brings the answer's bytes back. Usable from any thread.
class RPCTransport {
 public:
  virtual ~RPCTransport() = default;

  /// With a `timeoutMS` above zero, a call that takes longer ends with the `TimeoutError` "RPC timeout".
  virtual Task<std::string> Call(std::string path, std::string payload, int timeoutMS) = 0;
};

/// Posts calls over an HTTP client of its own. Held by `shared_ptr`.
class HttpRPCTransport final : public RPCTransport, public std::enable_shared_from_this<HttpRPCTransport> {
 public:
  struct Options {
    /// The base address, which ends in "/".
    std::string serverURL;
    /// Empty for direct connections.
    std::string Proxy;
    /// Whether host names go through `SafeDNSResolver`, on devices that support it.
    bool UseCustomDNS = false;
    CertificateValidationPolicy Policy = CertificateValidationPolicy::Loose;
    /// The service's name, when `serverURL` holds only its IP address. Calls, and all other requests of the
    /// HTTP client to that address, then go under this name, in the "Host" header and in the certificate check alike.
    std::string OverrideHost;
  };

  explicit HttpRPCTransport(Options options);

  const std::shared_ptr<Http::Client>& InternalClient() const { return client_; }
  /// Replaces all of the client's default headers.
  void SetCustomHeaders(const std::map<std::string, std::string>& headers);

  Task<std::string> Call(std::string path, std::string payload, int timeoutMS) override;
  Task<std::string> Call(std::string path, std::string contentType, std::string payload, int timeoutMS);

 private:
  std::string UrlOf(std::string_view path) const;

  const Options options_;
  const std::shared_ptr<Http::Client> client_;
};

}  // namespace Tavimor::RPC
