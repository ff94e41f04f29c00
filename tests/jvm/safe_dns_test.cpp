#include <gmock/gmock.h>

#include "base/json/json.h"
#include "core/safe_dns/safe_dns_resolver.h"
#include "core/sdk_http_client.h"
#include "jvm/real_android.h"
#include "support/test_server.h"

namespace Tavimor::SafeDns {
namespace {

using namespace Testing;

TEST(SafeDnsInJvm, AConnectionGoesToTheWrappersAddressUnderTheOriginalName) {
  TestRuntime runtime;
  UseRealAndroid().FindClass("com.tavimor.sdk.wrapper.HttpDnsWrapper").CallStatic("put", "api.own.test", ";192.0.2.7;");
  TestServer server(runtime, "https://api.own.test");
  runtime->Settings().HostMap = {{"192.0.2.7:443", server.Address()}};
  server.On("/ping", Reply::Json("5"));

  // The worker is attached for each look-up and detached after it, so the second needs what the first has cached.
  EXPECT_FALSE(runtime.Await(SafeDNSResolver::Resolve("unknown.own.test")));
  const Services::Core::TavimorSdkHttpClient client(server.UrlOf(""), true, RPC::CertificateValidationPolicy::Loose);
  EXPECT_EQ(runtime.Await(client.Post<int>("/ping", 0)).Data, 5);
  EXPECT_EQ(server.Requests().at(0).Headers.Get("Host"), "api.own.test");
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Exception), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavimor::SafeDns
