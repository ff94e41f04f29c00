#include "core/sdk_http_client.h"

#include "base/url.h"

namespace Tavimor::Services::Core {
namespace {

RPC::RPCClient ClientFor(std::string_view endpoint, bool safeDns, RPC::CertificateValidationPolicy policy) {
  const std::optional<Url> url = Url::Parse(endpoint);
  if (!url) throw FormatError(fmt::format("The endpoint \"{}\" is not an absolute URL.", endpoint));
  RPC::RPCClient::Builder builder;
  builder.WithServerOverride(url->Host.find(':') == std::string::npos ? url->Host : "[" + url->Host + "]");
  if (url->Scheme == "https") builder.WithHttpsTransport();
  return builder.WithCertificateValidationPolicy(policy).WithSafeDNSResolver(safeDns).Build();
}

}  // namespace

TavimorSdkHttpClient::TavimorSdkHttpClient(std::string_view endpoint, bool enableCustomDNSResolver,
                                           RPC::CertificateValidationPolicy policy)
    : Client(ClientFor(endpoint, enableCustomDNSResolver, policy)) {}

}  // namespace Tavimor::Services::Core
