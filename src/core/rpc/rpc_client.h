#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/duration.h"
#include "base/json/erased.h"
#include "core/rpc/rpc_transport.h"
#include "platform/http/server_certificate.h"

namespace Tavimor::RPC {

/// The way to one server: JSON calls, and the HTTP client beneath them. Copies share the transport, and any thread may
/// use them. When no address was found for the server, each use fails with an `InvalidOperationError`.
class RPCClient {
 public:
  enum class TransportType { Http, Https };
  using CertificateValidationPolicy = RPC::CertificateValidationPolicy;
  class Builder;

  /// The proxy of transports that are built without one; empty for none.
  static std::string GlobalProxy();
  static void SetGlobalProxy(std::string proxy);

  static Http::CertificateCheck GetStrictTavimorCertificateValidationCallback();
  /// Makes the strict check that of every HTTP client which has none of its own.
  static void InstallGlobalStrictTavimorCertificateValidation();

  /// Always the same client. Blocks while the server's address is being looked up, which an override spares.
  std::shared_ptr<Http::Client> AsHttpClient() const;

  /// Posts `request` to the path `api` and reads the answer as a `U`. The source includes "base/json/json.h".
  template <typename U>
  Task<U> CallRpc(std::string api, Json::Source request, Duration timeout) const {
    U reply{};
    Json::Target(reply).Read(co_await Call(transport_, std::move(api), request.Write(), timeout));
    co_return std::move(reply);
  }

 private:
  using PendingTransport = Task<std::shared_ptr<HttpRPCTransport>>;

  explicit RPCClient(PendingTransport transport) : transport_(std::move(transport)) {}
  static Task<std::string> Call(PendingTransport transport, std::string api, std::string json, Duration timeout);

  PendingTransport transport_;
};

/// Assembles an `RPCClient`. A plain value.
class RPCClient::Builder {
 public:
  /// A host, or a host and port, to use instead of asking the server-address service.
  Builder& WithServerOverride(std::string url);
  Builder& WithHttpsTransport();
  Builder& WithCertificateValidationPolicy(CertificateValidationPolicy policy);
  Builder& WithSafeDNSResolver(bool safeDns);

  /// Returns at once, while any look-up goes on.
  RPCClient Build() const { return RPCClient(MakeTransport(*this)); }

  /// The server-address service; empty for the build's `DefaultResolveURL`.
  std::string resolveURL;
  /// The game that this service is asked about.
  std::string game;
  std::map<std::string, std::string> customHeaders;
  std::string proxy;

 private:
  static PendingTransport MakeTransport(Builder builder);

  std::optional<std::string> serverOverride;
  TransportType transportType = TransportType::Http;
  CertificateValidationPolicy certificateValidationPolicy = CertificateValidationPolicy::Loose;
  bool useSafeDNS = false;
};

}  // namespace Tavimor::RPC
