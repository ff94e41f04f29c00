#include "platform/http/server_certificate.h"

#include <cstdlib>

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/scope_exit.h"
#include "platform/http/client.h"
#include "support/rows.h"
#include "support/test_server.h"

namespace Tavimor::Http {
namespace {

using namespace Testing;
using enum ChainError;
using Issued = Sandbox::Certificate;
using Sandbox::Validity;
using testing::ElementsAre;

const std::string kHost = "api.example.test";
const std::string kOrigin = "https://" + kHost;

class ServerCertificateTest : public testing::Test {
 protected:
  /// Whether a request succeeds; it must otherwise fail for want of trust.
  bool Accepts(CertificateCheck check, const std::string& url = kOrigin) {
    return Accepts(std::make_shared<Client>(ClientOptions{.CertificateCheck = std::move(check)}), url);
  }

  bool Accepts(const std::shared_ptr<Client>& client, const std::string& url = kOrigin) {
    try {
      runtime.Await(client->Send({.Url = url}));
      return true;
    } catch (const RequestError& error) {
      EXPECT_EQ(error.Kind(), Failure::TlsTrust) << error.what();
      return false;
    }
  }

  /// What a check is told about a server that presents `chain`.
  ServerCertificate Examine(std::vector<Issued> chain) {
    const TestServer server(runtime, kOrigin, std::move(chain));
    ServerCertificate seen;
    EXPECT_FALSE(Accepts([&](const ServerCertificate& certificate) {
      seen = certificate;
      return false;
    }));
    EXPECT_EQ(server.RequestCount(), 0);
    return seen;
  }

  TestRuntime runtime;
  Issued root = Issued::Root("Root");
  Issued intermediate = root.Intermediate("Intermediate");
  Issued leaf = intermediate.Leaf({kHost});
};

TEST_F(ServerCertificateTest, TellsThePresentedChainFromTheBuiltOne) {
  Trust(runtime, root);
  const Issued stranger = Issued::Root("Stranger");
  const ServerCertificate seen = Examine({leaf, stranger, intermediate});

  const auto is = [](const Issued& issued) { return testing::Field(&Certificate::Thumbprint, issued.Thumbprint()); };
  EXPECT_EQ(seen.Host, kHost);
  EXPECT_THAT(seen.Presented, ElementsAre(is(leaf), is(stranger), is(intermediate)));
  ASSERT_THAT(seen.Chain, ElementsAre(is(leaf), is(intermediate), is(root)));
  EXPECT_THAT(root.Thumbprint(), testing::MatchesRegex("[0-9A-F]{40}"));
  EXPECT_EQ(seen.Chain[2].Subject, "CN=Root");
  EXPECT_EQ(seen.Chain[2].NotAfter, Validity().NotAfter);
  EXPECT_TRUE(seen.IsTrusted());
}

TEST_F(ServerCertificateTest, TrustsTheSystemsRoots) {
  const TempFolder system_roots;
  setenv("SSL_CERT_DIR", system_roots.Path().c_str(), 1);
  const ScopeExit restore([] { unsetenv("SSL_CERT_DIR"); });
  EXPECT_FALSE(Examine({leaf, intermediate}).IsTrusted());
  ReplaceFile(system_roots / "dcaaf7f0.0", root.Pem());  // named by the hash of "CN=Root"
  EXPECT_TRUE(Examine({leaf, intermediate}).IsTrusted());
}

TEST_F(ServerCertificateTest, TheStandardCheckRefusesEveryFlawAndNamesIt) {
  Trust(runtime, root);
  for (auto [flaw, chain, depth, error] : Rows<std::string, std::vector<Issued>, size_t, ChainError>{
           {"expired", root.Leaf({kHost}, Validity::Expired()).Chain(), 0, NotTimeValid},
           {"unknown root", Issued::Root("Root").Leaf({kHost}).Chain(), 1, UnknownAnchor},
           {"missing intermediate", {leaf}, 0, UnknownAnchor},
           {"forged", intermediate.Impostor().Leaf({kHost}).Chain(), 0, BadSignature},
           {"issued by a leaf", root.Leaf({"evil.example.test"}).Leaf({kHost}).Chain(), 1, Invalid}}) {
    EXPECT_THAT(Examine(chain).Chain.at(depth).Errors, ElementsAre(error)) << flaw;
    const TestServer server(runtime, kOrigin, chain);
    EXPECT_FALSE(Accepts(CertificateCheck())) << flaw;
  }
}

TEST_F(ServerCertificateTest, ACheckCanExcuseTheAnchorButNeverTheName) {
  const auto always = [](const ServerCertificate&) { return true; };
  const TestServer server(runtime, kOrigin, leaf.Chain());
  const TestServer misnamed(runtime, "https://other.example.test", leaf.Chain());
  EXPECT_TRUE(Accepts(always));
  EXPECT_FALSE(Accepts(always, misnamed.UrlOf("/")));
  EXPECT_FALSE(Accepts([](const ServerCertificate&) -> bool { throw Error("broken check"); }));
  EXPECT_TRUE(Examine(root.Leaf({"other.example.test"}).Chain()).NameMismatch);

  const TestServer by_address(runtime, "https://192.0.2.1:7000");
  EXPECT_TRUE(Accepts(CertificateCheck(), by_address.UrlOf("/")));
}

TEST_F(ServerCertificateTest, VerifiesThePathUpToAChosenElement) {
  const Issued expired_root = Issued::Root("Expired", Validity::Expired());
  for (auto [name, last, anchor, strictly, excused] : Rows<std::string, Issued, size_t, bool, bool>{
           {"root", leaf, 2, true, true},
           {"intermediate", leaf, 1, true, true},
           {"beyond the chain", leaf, 3, false, false},
           {"forged leaf", intermediate.Impostor().Leaf({kHost}), 2, false, false},
           {"forged leaf, to the intermediate", intermediate.Impostor().Leaf({kHost}), 1, false, false},
           {"forged intermediate", root.Impostor().Intermediate("I").Leaf({kHost}), 2, false, false},
           {"issued by a leaf", root.Leaf({"evil.example.test"}).Leaf({kHost}), 2, false, false},
           {"expired leaf", expired_root.Leaf({kHost}, Validity::Expired()), 1, false, false},
           {"expired anchor", expired_root.Leaf({kHost}), 1, false, true},
           {"expired above the anchor", expired_root.Intermediate("I").Leaf({kHost}), 1, true, true}}) {
    const ServerCertificate seen = Examine(last.Chain());
    EXPECT_EQ(seen.VerifiesUpTo(anchor), strictly) << name;
    EXPECT_EQ(seen.VerifiesUpTo(anchor, ServerCertificate::AnchorExpiry::Excuse), excused) << name;
  }
}

TEST_F(ServerCertificateTest, AConnectionServesOnlyTheCheckThatItPassed) {
  const TestServer server(runtime, kOrigin);
  const auto never = [](const ServerCertificate&) { return false; };
  const auto ordinary = std::make_shared<Client>();
  const auto standard = std::make_shared<Client>(ClientOptions{.CertificateCheck = &ServerCertificate::IsTrusted});
  EXPECT_TRUE(Accepts(ordinary));
  EXPECT_TRUE(Accepts(standard));
  EXPECT_FALSE(Accepts(never));

  SetDefaultCertificateCheck(never);
  EXPECT_FALSE(Accepts(ordinary));
  EXPECT_TRUE(Accepts(standard));
}

}  // namespace
}  // namespace Tavimor::Http
