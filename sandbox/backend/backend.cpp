#include "backend/backend.h"

#include "base/url.h"
#include "settings/settings.h"

namespace Tavimor::Sandbox {
namespace {

constexpr const char* kDomain = "example.test";
constexpr const char* kCdnOrigin = "https://cdn.example.test";
constexpr uint16_t kHttpsPort = 443;
constexpr uint16_t kMqttPort = 1883;

std::vector<std::string> Hosts() {
  const BuildSettings settings = DefaultSettings();
  std::vector<std::string> hosts;
  for (const std::string& url : {settings.GameApiUrl, settings.RealNameGateway, std::string(kCdnOrigin)}) {
    hosts.push_back(Url::Parse(url).value().Host);
  }
  return hosts;
}

}  // namespace

Backend::Backend() : Server(Root.Leaf(Hosts()).Chain()), Cdn(Server, kCdnOrigin) {
  Accounts.SessionOpened().Add(std::bind_front(&PushService::Admit, &Push));
}

void Backend::Connect(BuildSettings& settings) const {
  for (const std::string& host : Hosts()) settings.HostMap[HostAndPort(host, kHttpsPort)] = Server.Address();
  settings.HostMap[HostAndPort(settings.BrokerHost, kMqttPort)] = Push.Broker.Address();
  settings.OwnDomains.emplace_back(kDomain);
  settings.TrustedRootCertHashes.insert(Root.Thumbprint());
}

void Backend::GoAway() {
  Server.SetReachable(false);
  Push.Broker.Kill();
}

void Backend::ComeBack() {
  Push.Broker.Restart();
  Server.SetReachable(true);
}

}  // namespace Tavimor::Sandbox
