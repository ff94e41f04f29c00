#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "core/result.h"
#include "platform/http/client.h"
#include "support/test_server.h"

namespace Tavimor::Testing {

/// Calls one endpoint, and gives its reply written back as JSON; empty for an endpoint without one.
class EndpointCall {
 public:
  template <std::invocable Call>
  EndpointCall(Call call) : call_([call] { return AsJson(call()); }) {}

  Task<std::string> operator()() const { return call_(); }

 private:
  template <typename T>
  static Task<std::string> AsJson(Task<T> task) {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      co_return "";
    } else {
      co_return Json::Write(co_await task);
    }
  }

  std::function<Task<std::string>()> call_;
};

struct EndpointCase {
  /// The method, the path and any query, as in "POST /Reward/Take".
  std::string Target;
  EndpointCall Call;
  /// The exact body that the server must see; empty for an endpoint without one.
  std::string Sent;
  /// What the server answers. Every value in it must come back out of the reply. Empty for an endpoint without one.
  std::string Answer;
};

/// A scripted back-end, with an HTTP client whose base address it is:
///
///     TestBackend backend(runtime);
///     const RewardClient client("", backend.Client);
///     backend.ExpectEndpoints({
///         {"POST /Reward/Take", [&] { return client.TakeAsync({.Id = 7}); }, R"({"id":7})", R"({"note":"x"})"},
///     });
class TestBackend : public TestServer {
 public:
  explicit TestBackend(TestRuntime& runtime, const std::string& origin = "https://api.example.test");

  /// Makes each call, and checks the one request that it sends (target, body and headers) and the reply that it gives.
  void ExpectEndpoints(const std::vector<EndpointCase>& cases);

  const std::shared_ptr<Http::Client> Client;

 private:
  void ExpectEndpoint(const EndpointCase& endpoint);

  TestRuntime& runtime_;
};

/// Waits for `task` and gives the `E` that it fails with. Any other end fails the test by an exception.
template <typename E, typename T>
Services::Core::Caught<E> AwaitError(TestRuntime& runtime, Task<T> task) {
  try {
    runtime.Await(std::move(task));
  } catch (const E&) {
    return Services::Core::Caught<E>(std::current_exception());
  }
  throw InvalidOperationError("The task was expected to fail, and succeeded.");
}

}  // namespace Tavimor::Testing
