/*
 * Runs endpoint cases one at a time against the scripted server. Each case installs its answer for
 * all routes, awaits the call on the runtime, then compares the one request that arrived and the
 * reply that came back. The reply may say more than the scripted answer, but may not contradict
 * it.
 */
#include "support/test_backend.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "base/gzip.h"

namespace Tavimor::Testing {
namespace {

/// Whether `whole` is `part` with, at most, more members in its objects.
bool Holds(const Json::Value& whole, const Json::Value& part) {
  // Arrays must agree in length and order; extra members are tolerated only in objects. So
  // [{"a":1,"b":2}] holds [{"a":1}], but [1,2] does not hold [1].
  if (whole.IsArray() && part.IsArray()) return std::ranges::equal(whole.AsArray(), part.AsArray(), Holds);
  if (!whole.IsObject() || !part.IsObject()) return whole == part || whole.ToString() == part.ToString();
  return std::ranges::all_of(part.AsObject(),
                             [&](const auto& member) { return Holds(whole[member.first], member.second); });
}

void ExpectRequest(const Sandbox::Request& request, const EndpointCase& endpoint) {
  EXPECT_EQ(request.Method + " " + request.Path + (request.Query.empty() ? "" : "?" + request.Query), endpoint.Target);
  // A gzipped body is unpacked first, so a case states plain text either way.
  EXPECT_EQ(request.Headers.Get("Content-Encoding") == "gzip" ? Gunzip(request.Body) : request.Body, endpoint.Sent);
  const std::string type_without_body = request.Method == "GET" ? "" : "application/json; charset=utf-8";
  EXPECT_EQ(request.Headers.Get("Content-Type").value_or(""),
            endpoint.Sent.empty() ? type_without_body : "application/json");
  EXPECT_EQ(request.Headers.Get("Accept").value_or(""), endpoint.Answer.empty() ? "" : "application/json");
}

}  // namespace

TestBackend::TestBackend(TestRuntime& runtime, const std::string& origin)
    : TestServer(runtime, origin),
      Client(std::make_shared<Http::Client>(Http::ClientOptions{.BaseAddress = origin + "/"})),
      runtime_(runtime) {}

void TestBackend::ExpectEndpoints(const std::vector<EndpointCase>& cases) {
  for (const EndpointCase& endpoint : cases) {
    SCOPED_TRACE(endpoint.Target);
    // An exception fails its own case only, and the remaining cases still run.
    EXPECT_NO_THROW(ExpectEndpoint(endpoint));
  }
}

void TestBackend::ExpectEndpoint(const EndpointCase& endpoint) {
  const size_t earlier = RequestCount();
  On("*", Reply::Json(endpoint.Answer));
  const std::string reply = runtime_.Await(endpoint.Call());
  // A failed assertion leaves the method here, so the last request is read only when this call
  // sent it.
  ASSERT_EQ(RequestCount(), earlier + 1);
  ExpectRequest(Requests().back(), endpoint);
  if (endpoint.Answer.empty()) return;
  EXPECT_TRUE(Holds(Json::Parse(reply), Json::Parse(endpoint.Answer))) << reply << " lacks some of " << endpoint.Answer;
}

}  // namespace Tavimor::Testing
