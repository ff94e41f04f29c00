#include <future>

#include <gmock/gmock.h>

#include "core/safe_dns/no_main_thread_runner.h"
#include "core/safe_dns/safe_dns_resolver.h"
#include "core/sdk_http_client.h"
#include "support/recording_android.h"
#include "support/rows.h"
#include "support/test_backend.h"

namespace Tavimor::RPC {
namespace {

using namespace Testing;
using Sandbox::Certificate;
using Sandbox::Validity;
using Services::Core::TavimorSdkHttpClient;
using testing::ElementsAre;
using Chain = std::vector<Certificate>;
using enum CertificateValidationPolicy;

const std::string kHost = "api.own.test";
const std::string kOrigin = "https://" + kHost;
const std::string kWrapper = "com.tavimor.sdk.wrapper.HttpDnsWrapper";

class Transport : public testing::Test {
 protected:
  Transport() { SetApiLevel(26); }

  void SetApiLevel(int level) { android.Answer("android.os.Build$VERSION", "SDK_INT", level); }
  void AnswerLookups(Android::JavaValue answer) { android.Answer(kWrapper, "getIPsV4ByHost", std::move(answer)); }

  /// Leaves `server` reachable only by connecting to `address`.
  void MoveTo(const TestServer& server, const std::string& address) {
    runtime->Settings().HostMap = {{address, server.Address()}};
  }

  TestRuntime runtime;
  RecordingAndroid android;
};

class Pinning : public Transport {
 protected:
  Pinning() {
    BuildSettings& settings = runtime->Settings();
    settings.OwnDomains = {"own.test"};
    settings.TrustedRootCertHashes = {pinned.Thumbprint(), cross_signed.Thumbprint(), lapsed.Thumbprint()};
    settings.TrustedIntermediateCertCertHashes = {intermediate.Thumbprint()};
    settings.ExpiredTrustedRootCertX3Hashes = {expired.Thumbprint()};
    Trust(runtime, system);
    Trust(runtime, expired);
  }

  bool Accepts(const std::string& host, const Chain& chain, CertificateValidationPolicy policy = ValidateTavimorHosts) {
    TestServer server(runtime, "https://" + host, chain);
    const auto http = TavimorSdkHttpClient(server.UrlOf(""), true, policy).Client.AsHttpClient();
    const Task<Http::Response> call = http->Send({.Url = "/"});
    runtime.PumpUntil([&] { return call.IsDone(); });
    if (call.Exception()) EXPECT_EQ(Http::FailureOf(call.Exception()), Http::Failure::TlsTrust);
    return server.RequestCount() > 0;
  }

  const Certificate system = Certificate::Root("System");
  const Certificate pinned = Certificate::Root("Pinned");
  const Certificate intermediate = Certificate::Root("Unknown").Intermediate("Pinned intermediate");
  const Certificate expired = Certificate::Root("Expired", Validity::Expired());
  const Certificate cross_signed = expired.Intermediate("Cross-signed");
  const Certificate lapsed = Certificate::Root("Lapsed", Validity::Expired());
};

TEST_F(Pinning, AnOwnHostNeedsAChainThatVerifiesUpToAPin) {
  const Certificate attacker = Certificate::Root("Attacker");
  for (const auto& [name, chain, accepted] : Rows<std::string, Chain, bool>{
           {"pinned root", pinned.Leaf({kHost}).Chain(), true},
           {"pinned root above an intermediate", pinned.Intermediate("I").Leaf({kHost}).Chain(), true},
           {"pinned intermediate", intermediate.Leaf({kHost}).Chain(), true},
           {"pinned root under an excused one", cross_signed.Leaf({kHost}).Chain(), true},
           {"only the excused root", expired.Leaf({kHost}).Chain(), false},
           {"pinned root that expired without excuse", lapsed.Leaf({kHost}).Chain(), false},
           {"nothing pinned", system.Intermediate("I").Leaf({kHost}).Chain(), false},
           {"wrong name", pinned.Leaf({"other.own.test"}).Chain(), false},
           {"expired leaf", pinned.Leaf({kHost}, Validity::Expired()).Chain(), false},
           {"expired intermediate", pinned.Intermediate("I", Validity::Expired()).Leaf({kHost}).Chain(), false},
           {"forged leaf under the root", pinned.Impostor().Leaf({kHost}).Chain(), false},
           {"forged leaf under the intermediate", intermediate.Impostor().Leaf({kHost}).Chain(), false},
           {"root merely appended", {attacker.Leaf({kHost}), attacker, pinned}, false},
           {"issued by a leaf", pinned.Leaf({"x.test"}).Leaf({kHost}).Chain(), false}})
    EXPECT_EQ(Accepts(kHost, chain), accepted) << name;
}

TEST_F(Pinning, OtherHostsNeedTheSystemsTrustInstead) {
  for (const auto& [host, root, accepted] : Rows<std::string, Certificate, bool>{{"cdn.test", system, true},
                                                                                 {"cdn.test", expired, true},
                                                                                 {"cdn.test", pinned, false},
                                                                                 {"notown.test", system, true},
                                                                                 {"own.test", system, false}})
    EXPECT_EQ(Accepts(host, root.Leaf({host}).Chain()), accepted) << host;
  EXPECT_TRUE(runtime.Log().Contains("Root Cert(CN=System): " + system.Thumbprint() + ", host: own.test"));
  EXPECT_TRUE(runtime.Log().Contains("Root Cert:false, ChainElements.Count:2 host: own.test"));
}

TEST_F(Pinning, TheLoosePolicyIsTheStandardCheckWhateverIsInstalled) {
  RPCClient::InstallGlobalStrictTavimorCertificateValidation();
  EXPECT_TRUE(Accepts(kHost, system.Leaf({kHost}).Chain(), Loose));
  EXPECT_FALSE(Accepts(kHost, pinned.Leaf({kHost}).Chain(), Loose));
}

TEST_F(Pinning, AnOldDeviceUsesTheProcessWideCheckAndTheSystemsResolver) {
  SetApiLevel(25);
  RPCClient::InstallGlobalStrictTavimorCertificateValidation();
  EXPECT_FALSE(Accepts(kHost, system.Leaf({kHost}).Chain(), Loose));
  EXPECT_TRUE(Accepts(kHost, pinned.Leaf({kHost}).Chain()));
  EXPECT_TRUE(runtime.Log().Contains("Turning off custom resolver due to compatibility issues"));
  EXPECT_THAT(android.Calls(kWrapper), testing::IsEmpty());
}

TEST_F(Pinning, ASafelyResolvedAddressIsReachedAndPinnedUnderItsName) {
  AnswerLookups("192.0.2.7;");
  for (const auto& [root, accepted] : Rows<Certificate, bool>{{pinned, true}, {system, false}}) {
    TestServer server(runtime, kOrigin, root.Leaf({kHost, "192.0.2.7"}).Chain());
    MoveTo(server, "192.0.2.7:443");
    server.On("*", Reply::Json("1"));
    const TavimorSdkHttpClient client(kOrigin, true, ValidateTavimorHosts);
    ASSERT_EQ(runtime.Await(client.Post<int>("/x", 0)).Ok, accepted);
    if (accepted) EXPECT_EQ(server.WaitForRequest().Headers.Get("Host"), kHost);
  }
}

TEST_F(Pinning, AServerKnownOnlyByItsAddressIsPinnedUnderTheServicesName) {
  runtime->Settings().DefaultResolveURL = "https://addr.own.test:17233";
  for (const auto& [root, accepted] : Rows<Certificate, bool>{{pinned, true}, {system, false}}) {
    TestServer server(runtime, "https://192.0.2.10:7000", root.Leaf({"addr.own.test", "192.0.2.10"}).Chain());
    server.On("/x", Reply::Json("1"));
    const RPCClient client = RPCClient::Builder()
                                 .WithServerOverride("192.0.2.10:7000")
                                 .WithHttpsTransport()
                                 .WithCertificateValidationPolicy(ValidateTavimorHosts)
                                 .Build();
    server.On("/moved", Reply::Redirect(server.UrlOf("/x")));
    const Task<int> call = client.CallRpc<int>("x", 0, Duration::max());
    const Task<Http::Response> direct = client.AsHttpClient()->Send({.Url = "/moved"});
    runtime.PumpUntil([&] { return call.IsDone() && direct.IsDone(); });
    EXPECT_EQ(!call.Exception(), accepted);
    EXPECT_EQ(!direct.Exception(), accepted);
    EXPECT_EQ(server.RequestCount(), accepted ? 3 : 0);
    for (const Sandbox::Request& request : server.Requests()) EXPECT_EQ(request.Headers.Get("Host"), "addr.own.test");
  }
}

TEST_F(Transport, WithoutAnOverrideTheAddressServiceNamesTheServer) {
  TestServer service(runtime, "https://addr.test:17233");
  runtime->Settings().DefaultResolveURL = service.UrlOf("");
  for (const auto& [reply, https, base] :
       Rows<Reply, bool, std::string>{{{200, "192.0.2.10:7000"}, false, "http://192.0.2.10:7000/"},
                                      {{200, "192.0.2.10:7000"}, true, "https://192.0.2.10:17000/"},
                                      {{200, "192.0.2.10:60000"}, true, "https://192.0.2.10:4464/"},
                                      {{200, "192.0.2.10"}, true, ""},
                                      {{200, "192.0.2.10:70000"}, true, ""},
                                      {{500, "192.0.2.10:7000"}, false, ""},
                                      {{.Mishap = Mishap::Reset}, false, ""}}) {
    service.On("/addr", reply);
    RPCClient::Builder builder;
    builder.game = "a&b";
    const RPCClient client = (https ? builder.WithHttpsTransport() : builder).Build();
    if (base.empty()) {
      EXPECT_THROW(client.AsHttpClient(), InvalidOperationError) << reply.Body;
      AwaitError<InvalidOperationError>(runtime, client.CallRpc<int>("x", 0, 1s));
    } else {
      EXPECT_EQ(client.AsHttpClient()->BaseAddress(), base);
    }
  }
  EXPECT_EQ(service.WaitForRequest().Query, "game=a%26b");
}

class SdkHttpClient : public Transport {
 protected:
  auto Ping() { return client.CallFunction<int>("ping", Json::Object{{"n", 1}}); }

  TestServer server{runtime, kOrigin};
  TavimorSdkHttpClient client{kOrigin + ":8443/dropped", false, Loose};
};

TEST_F(SdkHttpClient, PostsJsonToTheEndpointsHostAlone) {
  server.On("*", Reply::Json("5", 201));
  const auto result = runtime.Await(Ping());
  EXPECT_TRUE(result.Ok && result.Data == 5 && result.ErrorCode == 0);
  const Sandbox::Request request = server.WaitForRequest("/functions/ping");
  EXPECT_EQ(request.Method + request.Body, R"(POST{"n":1})");
  EXPECT_EQ(request.Headers.Get("Content-Type"), "application/json");

  runtime.Await(client.Post<int>("/https://elsewhere.test/", 0));
  EXPECT_EQ(server.RequestCount(), 2);
  EXPECT_EQ(TavimorSdkHttpClient("http://[::1]:80/", false, Loose).Client.AsHttpClient()->BaseAddress(),
            "http://[::1]/");
  EXPECT_THROW(TavimorSdkHttpClient("/relative", false, Loose), FormatError);
}

TEST_F(SdkHttpClient, TurnsEveryFailureIntoACode) {
  for (const auto& [reply, code, logged] :
       Rows<Reply, int, std::string>{{{503, R"({"errorCode":1})"}, 10007, ""},
                                     {{400, R"({"ErrorCode":42,"message":"no","ok":false})"}, 42, ""},
                                     {{400, "<html>"}, 10003, "SyntaxError"},
                                     {{200, "{}"}, 10003, "SdkClient.Post(): "},
                                     {{.Mishap = Mishap::Reset}, 10003, "SdkClient.Post(): "}}) {
    runtime.Log().Clear();
    server.On("*", reply);
    const auto result = runtime.Await(Ping());
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.ErrorCode, code);
    EXPECT_EQ(runtime.Log().Count(logged), logged.empty() ? 0 : 1) << code;
  }
  const size_t sent = server.RequestCount();
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(runtime.Await(Ping()).ErrorCode, 10005);
  EXPECT_EQ(server.RequestCount(), sent);
}

TEST_F(SdkHttpClient, TheEarlierOfItsTwoTimeLimitsDecides) {
  server.On("*", Reply{.Mishap = Mishap::Stall});
  for (const auto& [client_limit, ends_after, code] :
       Rows<Duration, Duration, int>{{10s, 10s, 10006}, {60s, 14999ms, 10003}}) {
    client.Client.AsHttpClient()->SetTimeout(client_limit);
    const auto call = Ping();
    runtime.Advance(ends_after - 1ms, ends_after - 1ms);
    EXPECT_FALSE(call.IsDone());
    runtime.Clock().Advance(1ms);
    EXPECT_EQ(runtime.Await(call).ErrorCode, code);
  }
  EXPECT_EQ(runtime.Log().Count("RPC timeout"), 1);
}

using SafeDnsLookup = Transport;

TEST_F(SafeDnsLookup, GivesAddressesOnlyWhenTheWholeAnswerIsGood) {
  const auto resolve = [&] { return runtime.Await(SafeDNSResolver::Resolve(kHost)); };
  for (const Android::JavaValue& bad : Android::JavaValue::Array{nullptr, "", ";", "192.0.2.1;nonsense"}) {
    AnswerLookups(bad);
    EXPECT_FALSE(resolve());
  }
  android.Throw(kWrapper, "getIPsV4ByHost", "java.io.IOException");
  EXPECT_FALSE(resolve());
  EXPECT_EQ(runtime.Log().Lines(LogLevel::Exception).size(), 2);

  AnswerLookups("192.0.2.1;;198.51.100.7;");
  EXPECT_THAT(resolve(), testing::Optional(ElementsAre("192.0.2.1", "198.51.100.7")));
  EXPECT_TRUE(runtime.Log().Contains("Get ips:\n192.0.2.1,198.51.100.7"));
  EXPECT_TRUE(android.Calls(kWrapper, "getIPsV4ByHost").back().Attached);
  EXPECT_EQ(android.AttachedThreads(), 0);
}

TEST_F(SafeDnsLookup, LeavesTheNameToTheSystemWithoutTheWrapperAndNeverLooksUpAnAddress) {
  android.RemoveClass(kWrapper);
  for (const std::string origin : {"http://plain.test", "http://192.0.2.9"}) {
    TestServer server(runtime, origin);
    server.On("*", Reply::Json("1"));
    EXPECT_TRUE(runtime.Await(TavimorSdkHttpClient(origin, true, Loose).Post<int>("/x", 0)).Ok);
    EXPECT_EQ(runtime.Log().Count("ClassNotFoundException"), 1);
  }
}

TEST_F(SafeDnsLookup, ABlockedLookupHoldsUpNeitherATimeOutNorShutdown) {
  const auto release = std::make_shared<std::promise<void>>();
  android.On(kWrapper, "getIPsV4ByHost", [released = release->get_future().share()](const auto&) {
    released.wait();
    return "192.0.2.1";
  });
  const TavimorSdkHttpClient client(kOrigin, true, Loose);
  client.Client.AsHttpClient()->SetTimeout(10s);
  const auto first = client.Post<int>("/x", 0), second = client.Post<int>("/x", 0);
  runtime.PumpUntil([&] { return !android.Calls(kWrapper).empty(); });
  runtime.Clock().Advance(10s);
  EXPECT_EQ(runtime.Await(first).ErrorCode, 10006);
  EXPECT_EQ(runtime.Await(second).ErrorCode, 10006);

  runtime.Restart();
  runtime.Log().Clear();
  release->set_value();
  runtime.PumpUntil([&] { return android.AttachedThreads() == 0; });
  EXPECT_EQ(android.Calls(kWrapper).size(), 1);
  EXPECT_THAT(runtime.Log().Lines(), testing::IsEmpty());
}

TEST_F(SafeDnsLookup, TheRunnerPassesErrorsOnAndRefusesWorkOnceStopped) {
  SafeDns::NoMainThreadRunner runner;
  runner.Init();
  AwaitError<IoError>(runtime, runner.RunAsync([]() -> int { throw IoError("no"); }));
  EXPECT_FALSE(runtime.Await(runner.RunAsync([&] { return runtime->IsMainThread(); })));
  runner.Stop();
  runner.Init();
  EXPECT_THROW(runner.RunAsync([] { return 1; }).Get(), InvalidOperationError);
}

}  // namespace
}  // namespace Tavimor::RPC
