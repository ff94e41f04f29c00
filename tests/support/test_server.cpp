#include "support/test_server.h"

#include <fmt/core.h>

#include "base/url.h"

namespace Tavimor::Testing {
namespace {

std::vector<Sandbox::Certificate> ChainFor(const std::string& origin) {
  const Url url = Url::Parse(origin).value();
  if (url.Scheme != "https") return {};
  return Sandbox::Certificate::Root("Test root").Leaf({url.Host}).Chain();
}

}  // namespace

TestServer::TestServer(TestRuntime& runtime, const std::string& origin)
    : TestServer(runtime, origin, ChainFor(origin)) {
  if (!chain_.empty()) Trust(runtime, Root());
}

TestServer::TestServer(TestRuntime& runtime, const std::string& origin, std::vector<Sandbox::Certificate> chain)
    : Server(chain),
      runtime_(runtime),
      origin_(origin),
      chain_(std::move(chain)),
      parked_(runtime.CountAsParked([this] { return StalledCount(); })) {
  const Url url = Url::Parse(origin).value();
  runtime->Settings().HostMap[fmt::format("{}:{}", url.Host, url.Port)] = Address();
}

Sandbox::Request TestServer::WaitForRequest(std::string_view path, size_t count) {
  runtime_.PumpUntil([&] { return RequestCount(path) >= count; });
  return Requests(path)[count - 1];
}

void Trust(TestRuntime& runtime, const Sandbox::Certificate& root) {
  runtime->Settings().TrustedRoots.push_back(root.Pem());
}

}  // namespace Tavimor::Testing
