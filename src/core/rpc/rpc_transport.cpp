#include "core/rpc/rpc_transport.h"

#include "base/text.h"
#include "base/url.h"
#include "core/rpc/certificate_policy.h"
#include "core/safe_dns/safe_dns_resolver.h"
#include "platform/http/client.h"
#include "platform/http/ip_address.h"
#include "platform/http/status.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random_source.h"

namespace Tavimor::RPC {
namespace {

/// Empty leaves the choice to the system's resolver.
Task<std::string> PickAddress(std::string host, CancellationToken) {
  if (Http::IsIPAddress(host)) co_return "";
  const auto addresses = co_await SafeDNSResolver::Resolve(std::move(host));
  if (!addresses) co_return "";
  co_return (*addresses)[RandomSource::Instance().Int(0, static_cast<int>(addresses->size()))];
}

Http::ClientOptions ClientOptionsFor(const HttpRPCTransport::Options& transport) {
  if (!Url::Parse(transport.serverURL))
    throw FormatError("The address of the RPC server is malformed: " + transport.serverURL);
  Http::ClientOptions options{
      .BaseAddress = transport.serverURL, .BaseName = transport.OverrideHost, .Proxy = transport.Proxy};
  if (SafeDNSResolver::IsOSSupported()) {
    options.CertificateCheck = &Http::ServerCertificate::IsTrusted;
    if (transport.Policy == CertificateValidationPolicy::ValidateTavimorHosts)
      options.CertificateCheck = PassesStrictCheck;
    if (transport.UseCustomDNS) options.ConnectStep = PickAddress;
  } else {
    Log::Info("Turning off custom resolver due to compatibility issues");  // and the process-wide check applies
  }
  return options;
}

}  // namespace

RPCHttpRequestException::RPCHttpRequestException(int statusCode, std::string data)
    : Error(Http::StatusName(statusCode)), status_code_(statusCode), data_(std::move(data)) {}

HttpRPCTransport::HttpRPCTransport(Options options)
    : options_(std::move(options)), client_(std::make_shared<Http::Client>(ClientOptionsFor(options_))) {}

void HttpRPCTransport::SetCustomHeaders(const std::map<std::string, std::string>& headers) {
  client_->EditDefaultHeaders([&](Http::Headers& defaults) {
    defaults = {};
    for (const auto& [name, value] : headers) defaults.Add(name, value);
  });
}

Task<std::string> HttpRPCTransport::Call(std::string path, std::string payload, int timeoutMS) {
  return Call(std::move(path), "application/json", std::move(payload), timeoutMS);
}

Task<std::string> HttpRPCTransport::Call(std::string path, std::string contentType, std::string payload,
                                         int timeoutMS) {
  Http::Request request{
      .Method = "POST", .Url = UrlOf(path), .Headers = {{"Content-Type", contentType}}, .Body = std::move(payload)};

  const CancellationSource limit;
  if (timeoutMS > 0) limit.CancelAfter(std::chrono::milliseconds(timeoutMS));
  Http::Response response;
  try {
    response = co_await client_->Send(std::move(request), limit.Token());
  } catch (const Error&) {
    if (limit.IsCancelled()) throw TimeoutError("RPC timeout", std::current_exception());
    throw;
  }
  if (!response.IsSuccess()) throw RPCHttpRequestException(response.Status, DecodeText(response.Body));
  co_return std::move(response.Body);
}

/// Appended, not resolved, so that no path can lead the session token to another host.
std::string HttpRPCTransport::UrlOf(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  return options_.serverURL + std::string(path);
}

}  // namespace Tavimor::RPC
