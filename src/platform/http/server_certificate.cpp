#include "platform/http/server_certificate.h"

#include <array>
#include <ctime>
#include <map>

#include <fmt/core.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "base/error.h"
#include "platform/http/openssl.h"

namespace Tavimor::Http {
namespace {

/// OpenSSL's level for TLS: no key or digest weaker than 112 bits.
constexpr int kSecurityLevel = 2;

void FreeCertificates(STACK_OF(X509) * stack) { sk_X509_pop_free(stack, X509_free); }

using OwnedCertificate = Owned<X509, X509_free>;
using Store = Owned<X509_STORE, X509_STORE_free>;

std::chrono::sys_seconds ToTime(const ASN1_TIME* time) {
  std::tm parts{};
  ASN1_TIME_to_tm(time, &parts);
  return std::chrono::sys_seconds(std::chrono::seconds(timegm(&parts)));
}

std::string WrittenBy(const std::function<void(BIO*)>& write) {
  const Owned<BIO, BIO_free> memory(BIO_new(BIO_s_mem()));
  write(memory.get());
  char* bytes = nullptr;
  const long size = BIO_get_mem_data(memory.get(), &bytes);
  return {bytes, bytes + size};
}

Certificate Summarize(const X509& source) {
  const X509_NAME* subject = X509_get_subject_name(&source);
  return {.Subject = WrittenBy([&](BIO* out) { X509_NAME_print_ex(out, subject, 0, XN_FLAG_RFC2253); }),
          .Thumbprint = ThumbprintOf(source),
          .NotBefore = ToTime(X509_get0_notBefore(&source)),
          .NotAfter = ToTime(X509_get0_notAfter(&source)),
          .Der = WrittenBy([&](BIO* out) { i2d_X509_bio(out, &source); })};
}

OwnedCertificate Parse(const Certificate& certificate) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(certificate.Der.data());
  OwnedCertificate parsed(d2i_X509(nullptr, &bytes, std::ssize(certificate.Der)));
  if (!parsed) throw FormatError("The certificate " + certificate.Subject + " cannot be read.");
  return parsed;
}

ChainError Classify(int code) {
  switch (code) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return ChainError::NotTimeValid;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return ChainError::UnknownAnchor;
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
      return ChainError::BadSignature;
    default:
      return ChainError::Invalid;
  }
}

using ErrorsByDepth = std::map<int, std::set<ChainError>>;

int NoteErrorAndGoOn(int valid, X509_STORE_CTX* context) {
  auto& errors = *static_cast<ErrorsByDepth*>(X509_STORE_CTX_get_app_data(context));
  if (!valid) errors[X509_STORE_CTX_get_error_depth(context)].insert(Classify(X509_STORE_CTX_get_error(context)));
  return 1;
}

/// Builds and verifies a server's chain, and goes on after an error so as to find them all. Never empty.
std::vector<ChainElement> BuildChain(X509_STORE& anchors, X509* leaf, STACK_OF(X509) * others,
                                     std::chrono::sys_seconds now) {
  const Owned<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
  ErrorsByDepth errors;
  const auto require = [](bool done) {
    if (!done) throw Error("The server's certificate chain could not be verified.");
  };
  require(X509_STORE_CTX_init(context.get(), &anchors, leaf, others) &&
          X509_STORE_CTX_set_default(context.get(), "ssl_server") &&
          X509_STORE_CTX_set_app_data(context.get(), &errors));
  X509_STORE_CTX_set_time(context.get(), 0, now.time_since_epoch().count());
  X509_VERIFY_PARAM_set_auth_level(X509_STORE_CTX_get0_param(context.get()), kSecurityLevel);
  X509_STORE_CTX_set_verify_cb(context.get(), NoteErrorAndGoOn);
  require(X509_verify_cert(context.get()) == 1);

  const STACK_OF(X509)* built = X509_STORE_CTX_get0_chain(context.get());
  std::vector<ChainElement> chain;
  for (int depth = 0; depth < sk_X509_num(built); ++depth)
    chain.push_back({Summarize(*sk_X509_value(built, depth)), errors[depth]});
  return chain;
}

/// The system's folder of roots is indexed by name, so a handshake reads only the root that it needs. Parsing the whole
/// bundle would cost more than the handshake.
Store TrustedRoots(const std::vector<std::string>& extra_roots) {
  Store store(X509_STORE_new());
  X509_LOOKUP_add_dir(X509_STORE_add_lookup(store.get(), X509_LOOKUP_hash_dir()), nullptr, X509_FILETYPE_DEFAULT);
  for (const std::string& pem : extra_roots) {
    const Owned<BIO, BIO_free> text(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    const OwnedCertificate root(PEM_read_bio_X509(text.get(), nullptr, nullptr, nullptr));
    if (!root) throw FormatError("A trusted root of the build settings is not a PEM certificate.");
    X509_STORE_add_cert(store.get(), root.get());
  }
  return store;
}

bool IsIssuedFor(X509* leaf, const std::string& host) {
  constexpr int kNoAddress = -2;
  if (const int fits = X509_check_ip_asc(leaf, host.c_str(), 0); fits != kNoAddress) return fits == 1;
  return X509_check_host(leaf, host.data(), host.size(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr) == 1;
}

}  // namespace

std::string ThumbprintOf(const X509& certificate) {
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  X509_digest(&certificate, EVP_sha1(), digest.data(), nullptr);
  std::string text;
  for (const unsigned char byte : digest) text += fmt::format("{:02X}", byte);
  return text;
}

ServerCertificate Examine(X509_STORE_CTX& handshake, const std::string& host, std::chrono::sys_seconds now,
                          const std::vector<std::string>& extra_roots) {
  X509* leaf = X509_STORE_CTX_get0_cert(&handshake);
  STACK_OF(X509)* presented = X509_STORE_CTX_get0_untrusted(&handshake);
  ServerCertificate server{.Host = host,
                           .NameMismatch = !IsIssuedFor(leaf, host),
                           .VerificationTime = now,
                           .Chain = BuildChain(*TrustedRoots(extra_roots), leaf, presented, now)};
  for (int i = 0; i < sk_X509_num(presented); ++i) server.Presented.push_back(Summarize(*sk_X509_value(presented, i)));
  return server;
}

std::set<ChainError> ServerCertificate::ChainErrors() const {
  std::set<ChainError> all;
  for (const ChainElement& element : Chain) all.insert(element.Errors.begin(), element.Errors.end());
  return all;
}

bool ServerCertificate::IsTrusted() const { return !NameMismatch && !Chain.empty() && ChainErrors().empty(); }

bool ServerCertificate::VerifiesUpTo(size_t anchor, AnchorExpiry expiry) const {
  if (anchor >= Chain.size()) return false;
  const Store store(X509_STORE_new());
  X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);  // the anchor need not be a root
  X509_STORE_add_cert(store.get(), Parse(Chain[anchor]).get());
  const Owned<STACK_OF(X509), FreeCertificates> between(sk_X509_new_null());
  for (size_t i = 1; i < anchor; ++i) sk_X509_push(between.get(), Parse(Chain[i]).release());

  ServerCertificate path{.Chain = BuildChain(*store, Parse(Chain[0]).get(), between.get(), VerificationTime)};
  if (expiry == AnchorExpiry::Excuse && path.Chain.back().NotAfter <= VerificationTime)
    path.Chain.back().Errors.erase(ChainError::NotTimeValid);
  return path.IsTrusted();
}

}  // namespace Tavimor::Http
