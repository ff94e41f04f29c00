#include "core/rpc/rpc_client.h"

#include <algorithm>
#include <mutex>

#include "base/async/waits.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/url.h"
#include "core/rpc/certificate_policy.h"
#include "platform/http/client.h"
#include "platform/http/ip_address.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::RPC {
namespace {

/// The address service names a server's plain port; its TLS port lies this far above.
constexpr int kTlsPortOffset = 10000;

struct SharedProxy {
  std::mutex Mutex;
  std::string Url;
};

/// Empty when `address` names no port.
std::string TlsAddressOf(const std::string& address) {
  const std::vector<std::string> pieces = Split(address, ":");
  const std::optional<uint16_t> port = pieces.size() > 1 ? ParseInteger<uint16_t>(pieces[1]) : std::nullopt;
  return port ? fmt::format("{0}:{1}", pieces[0], static_cast<uint16_t>(*port + kTlsPortOffset)) : "";
}

bool IsIPv4Endpoint(const std::string& address) {
  const std::vector<std::string> pieces = Split(address, ":");
  const bool port_fits = pieces.size() == 1 || (pieces.size() == 2 && ParseInteger<uint16_t>(pieces[1]));
  return port_fits && Http::IsIPv4Address(pieces[0]);
}

/// Empty on any failure.
Task<std::string> LookUpAddress(std::string service, std::string game, bool https) {
  try {
    const Http::Response answer =
        co_await std::make_shared<Http::Client>()->Send({.Url = service + "/addr?game=" + PercentEncode(game)});
    if (!answer.IsSuccess()) co_return "";
    const std::string address = DecodeText(answer.Body);
    co_return https ? TlsAddressOf(address) : address;
  } catch (const Error&) {
    co_return "";
  }
}

HttpRPCTransport& Required(const std::shared_ptr<HttpRPCTransport>& transport) {
  if (!transport) throw InvalidOperationError("The RPC client has no transport.");
  return *transport;
}

}  // namespace

std::string RPCClient::GlobalProxy() {
  auto& shared = Runtime::Current().Get<SharedProxy>();
  const std::lock_guard lock(shared.Mutex);
  return shared.Url;
}

void RPCClient::SetGlobalProxy(std::string proxy) {
  auto& shared = Runtime::Current().Get<SharedProxy>();
  const std::lock_guard lock(shared.Mutex);
  shared.Url = std::move(proxy);
}

Http::CertificateCheck RPCClient::GetStrictTavimorCertificateValidationCallback() { return PassesStrictCheck; }

void RPCClient::InstallGlobalStrictTavimorCertificateValidation() {
  Http::SetDefaultCertificateCheck(GetStrictTavimorCertificateValidationCallback());
}

std::shared_ptr<Http::Client> RPCClient::AsHttpClient() const {
  BlockUntilDone(transport_);
  return Required(transport_.Get()).InternalClient();
}

Task<std::string> RPCClient::Call(PendingTransport transport, std::string api, std::string json, Duration timeout) {
  const auto timeoutMS = static_cast<int>(std::clamp<int64_t>(timeout / 1ms - 1, 0, INT32_MAX));
  co_return co_await Required(co_await transport).Call(std::move(api), std::move(json), timeoutMS);
}

RPCClient::Builder& RPCClient::Builder::WithServerOverride(std::string url) {
  serverOverride = std::move(url);
  return *this;
}

RPCClient::Builder& RPCClient::Builder::WithHttpsTransport() {
  transportType = TransportType::Https;
  return *this;
}

RPCClient::Builder& RPCClient::Builder::WithCertificateValidationPolicy(CertificateValidationPolicy policy) {
  certificateValidationPolicy = policy;
  return *this;
}

RPCClient::Builder& RPCClient::Builder::WithSafeDNSResolver(bool safeDns) {
  useSafeDNS = safeDns;
  return *this;
}

RPCClient::PendingTransport RPCClient::Builder::MakeTransport(Builder builder) {
  const bool https = builder.transportType == TransportType::Https;
  const std::string service =
      builder.resolveURL.empty() ? Runtime::Current().Settings().DefaultResolveURL : builder.resolveURL;
  const std::string address =
      builder.serverOverride ? *builder.serverOverride : co_await LookUpAddress(service, builder.game, https);
  if (IsBlank(address)) co_return nullptr;

  const auto transport = std::make_shared<HttpRPCTransport>(HttpRPCTransport::Options{
      .serverURL = (https ? "https://" : "http://") + address + "/",
      .Proxy = builder.proxy.empty() ? GlobalProxy() : builder.proxy,
      .UseCustomDNS = builder.useSafeDNS,
      .Policy = builder.certificateValidationPolicy,
      .OverrideHost = https && IsIPv4Endpoint(address) ? Url::Parse(service).value_or(Url()).Host : ""});
  transport->SetCustomHeaders(builder.customHeaders);
  co_return transport;
}

}  // namespace Tavimor::RPC
