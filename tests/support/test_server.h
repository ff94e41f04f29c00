#pragma once

#include <string>
#include <vector>

#include "backend/server.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {

using Sandbox::Mishap;
using Sandbox::Reply;

/// A scripted loopback server that the runtime reaches under a real name:
///
///     TestServer server(runtime, "https://api.example.test");
///     server.On("/Time/UtcNow", Reply::Json(R"({"now":1})"));
///
/// Make it while no request is under way, for it changes the runtime's settings. It goes on serving after a
/// `Restart`, and `Settle` and `Advance` do not wait for a reply that it stalls.
class TestServer : public Sandbox::Server {
 public:
  /// Serves `origin`: "http://host", or "https://host" with a certificate that the runtime trusts. It may have a port.
  TestServer(TestRuntime& runtime, const std::string& origin);
  /// Presents exactly `chain`, leaf first, and leaves the runtime's trust as it is.
  TestServer(TestRuntime& runtime, const std::string& origin, std::vector<Sandbox::Certificate> chain);

  /// The origin followed by `path`.
  std::string UrlOf(const std::string& path) const { return origin_ + path; }
  /// The last certificate that it presents, to pin it.
  const Sandbox::Certificate& Root() const { return chain_.back(); }

  /// Runs the runtime until `count` requests to `path` have arrived, and gives the last of those.
  Sandbox::Request WaitForRequest(std::string_view path = "*", size_t count = 1);

 private:
  TestRuntime& runtime_;
  std::string origin_;
  std::vector<Sandbox::Certificate> chain_;
  Subscription parked_;
};

/// Makes the runtime trust `root` beside the system's roots.
void Trust(TestRuntime& runtime, const Sandbox::Certificate& root);

}  // namespace Tavimor::Testing
