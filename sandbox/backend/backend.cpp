#include "backend/backend.h"

#include "base/url.h"
#include "settings/settings.h"

namespace Tavimor::Sandbox {
namespace {

constexpr const char* kDomain = "example.test";
constexpr const char* kCdnOrigin = "https://cdn.example.test";
constexpr uint16_t kHttpsPort = 443;

std::vector<std::string> Hosts() {
  const BuildSettings settings = DefaultSettings();
  std::vector<std::string> hosts;
  for (const std::string& url : {settings.GameApiUrl, settings.RealNameGateway, std::string(kCdnOrigin)}) {
    hosts.push_back(Url::Parse(url).value().Host);
  }
  return hosts;
}

}  // namespace

Backend::Backend() : Server(Root.Leaf(Hosts()).Chain()), Cdn(Server, kCdnOrigin) {}

void Backend::Connect(BuildSettings& settings) const {
  for (const std::string& host : Hosts()) settings.HostMap[HostAndPort(host, kHttpsPort)] = Server.Address();
  settings.OwnDomains.emplace_back(kDomain);
  settings.TrustedRootCertHashes.insert(Root.Thumbprint());
}

}  // namespace Tavimor::Sandbox
