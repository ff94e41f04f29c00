#include "core/rpc/certificate_policy.h"

#include <algorithm>

#include "base/url.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::RPC {
namespace {

using Http::ChainElement;
using Http::ChainError;
using Http::ServerCertificate;

bool IsOwnHost(std::string_view host, const BuildSettings& settings) {
  return std::ranges::any_of(settings.OwnDomains, [&](const std::string& domain) { return IsInDomain(host, domain); });
}

bool MayBeExpired(const ChainElement& element, const BuildSettings& settings) {
  return settings.ExpiredTrustedRootCertX3Hashes.contains(element.Thumbprint);
}

/// Whether each error of the standard validation has an excuse.
bool CheckErrorCodes(const ServerCertificate& server, const BuildSettings& settings) {
  const auto has_only_excusable_errors = [&](const ChainElement& element) {
    return std::ranges::all_of(element.Errors, [&](ChainError error) {
      if (error == ChainError::UnknownAnchor) return IsOwnHost(server.Host, settings);
      return error == ChainError::NotTimeValid && element.NotAfter <= server.VerificationTime &&
             MayBeExpired(element, settings);
    });
  };
  return !server.NameMismatch && !server.Chain.empty() && std::ranges::all_of(server.Chain, has_only_excusable_errors);
}

/// An intermediate counts only directly below a root.
bool IsPinned(const std::vector<ChainElement>& chain, size_t index, const BuildSettings& settings) {
  const std::string& thumbprint = chain[index].Thumbprint;
  return settings.TrustedRootCertHashes.contains(thumbprint) ||
         (index > 0 && index + 2 == chain.size() && settings.TrustedIntermediateCertCertHashes.contains(thumbprint));
}

/// Anyone can append a public certificate to a chain, so a pin counts only if the leaf verifies up to it.
bool HasPinnedAnchor(const ServerCertificate& server, const BuildSettings& settings) {
  using enum ServerCertificate::AnchorExpiry;
  for (size_t index = server.Chain.size(); index-- > 0;) {
    const auto expiry = MayBeExpired(server.Chain[index], settings) ? Excuse : Refuse;
    if (IsPinned(server.Chain, index, settings) && server.VerifiesUpTo(index, expiry)) return true;
  }
  return false;
}

bool CheckCertHashTrusted(const ServerCertificate& server, const BuildSettings& settings) {
  const std::vector<ChainElement>& chain = server.Chain;
  if (!IsOwnHost(server.Host, settings) || (chain.size() >= 2 && HasPinnedAnchor(server, settings))) return true;
  if (chain.size() == 2) Log::Info("Root Cert({}): {}, host: {}", chain[1].Subject, chain[1].Thumbprint, server.Host);
  if (chain.size() <= 2) Log::Info("Root Cert:false, ChainElements.Count:{0} host: {1}", chain.size(), server.Host);
  return false;
}

}  // namespace

bool PassesStrictCheck(const ServerCertificate& server) {
  const BuildSettings& settings = Runtime::Current().Settings();
  return CheckErrorCodes(server, settings) && CheckCertHashTrusted(server, settings);
}

}  // namespace Tavimor::RPC
