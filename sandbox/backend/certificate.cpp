/*
 * Builds X.509 certificates in memory with OpenSSL. Root, Intermediate and Leaf all lead to Issue,
 * which makes a fresh key, fills in the body and signs it last, with the issuer's key or, for a
 * root, its own. Each certificate's data shares ownership of its issuer's, so a leaf keeps its
 * whole chain alive, and Chain merely follows those pointers.
 */
#include "backend/certificate.h"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "base/error.h"
#include "platform/http/openssl.h"

namespace Tavimor::Sandbox {
namespace {

using Http::Owned;

void Require(bool done, const std::string& step) {
  if (!done) throw Error("Could not " + step + " of a generated certificate.");
}

std::shared_ptr<EVP_PKEY> NewKey() {
  std::shared_ptr<EVP_PKEY> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  Require(key != nullptr, "make the key");
  return key;
}

// An issuer's certificates are told apart by serial number; 64 random bits make a clash improbable
// without a counter that issuers would have to share.
void SetRandomSerial(X509& certificate) {
  uint64_t serial = 0;
  Require(RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial) == 1, "draw the serial number");
  ASN1_INTEGER_set_uint64(X509_get_serialNumber(&certificate), serial);
}

void AddExtension(X509& certificate, X509& issuer, int id, const std::string& value) {
  X509V3_CTX context{};
  // The context names the certificates that "hash" and "keyid" draw on: the first digests the
  // subject's public key, the second copies the issuer's key identifier. Issue must therefore set
  // the public key before it adds extensions.
  X509V3_set_ctx(&context, &issuer, &certificate, nullptr, nullptr, 0);
  const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str()));
  Require(extension && X509_add_ext(&certificate, extension.get(), -1), "add the extension " + value);
}

std::string AlternativeNames(const std::vector<std::string>& hosts) {
  std::string names;
  for (const std::string& host : hosts) {
    const Owned<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free> address(a2i_IPADDRESS(host.c_str()));
    names += std::string(names.empty() ? "" : ",") + (address ? "IP:" : "DNS:") + host;
  }
  return names;
}

}  // namespace

// Issuer is null for a root, which is what ends a chain.
struct Certificate::Data {
  std::shared_ptr<X509> Body;
  std::shared_ptr<EVP_PKEY> Key;
  std::shared_ptr<const Data> Issuer;
};

Certificate Certificate::Root(const std::string& name, Validity validity) { return Issue(nullptr, name, {}, validity); }

Certificate Certificate::Intermediate(const std::string& name, Validity validity) const {
  return Issue(data_, name, {}, validity);
}

Certificate Certificate::Leaf(const std::vector<std::string>& hosts, Validity validity) const {
  // An empty list makes at() throw std::out_of_range. Passed on to Issue, it would mean an
  // authority instead of a leaf.
  return Issue(data_, hosts.at(0), hosts, validity);
}

Certificate Certificate::Impostor() const {
  // The body is shared, so the public key in it stays the old one, while Issue will sign with the
  // new private key.
  return Certificate(std::make_shared<Data>(data_->Body, NewKey(), data_->Issuer));
}

Certificate Certificate::Issue(std::shared_ptr<const Data> issuer, const std::string& name,
                               const std::vector<std::string>& hosts, Validity validity) {
  auto data = std::make_shared<Data>(std::shared_ptr<X509>(X509_new(), X509_free), NewKey(), std::move(issuer));
  X509& body = *data->Body;
  // A root is its own signer, so the steps below need no separate case for it.
  const Data& signer = data->Issuer ? *data->Issuer : *data;

  X509_set_version(&body, X509_VERSION_3);
  SetRandomSerial(body);
  // Validity counts in whole seconds since 1970, as ASN1_TIME_set expects; the default NotBefore
  // is 0, the start of 1970.
  ASN1_TIME_set(X509_getm_notBefore(&body), validity.NotBefore.time_since_epoch().count());
  ASN1_TIME_set(X509_getm_notAfter(&body), validity.NotAfter.time_since_epoch().count());
  Require(X509_NAME_add_entry_by_txt(X509_get_subject_name(&body), "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0),
          "set the name " + name);
  // This has to follow the setting of the subject name: for a root, the name copied here is the
  // one just added to this same body.
  X509_set_issuer_name(&body, X509_get_subject_name(signer.Body.get()));
  X509_set_pubkey(&body, data->Key.get());

  // The key ids tell apart two authorities of the same name.
  AddExtension(body, *signer.Body, NID_subject_key_identifier, "hash");
  if (data->Issuer) AddExtension(body, *signer.Body, NID_authority_key_identifier, "keyid");
  AddExtension(body, *signer.Body, NID_basic_constraints, hosts.empty() ? "critical,CA:TRUE" : "critical,CA:FALSE");
  if (!hosts.empty()) AddExtension(body, *signer.Body, NID_subject_alt_name, AlternativeNames(hosts));

  // The signature covers the fields and extensions set above, so a later change to the body would
  // invalidate it. X509_sign returns the signature's size, and 0 on failure.
  Require(X509_sign(&body, signer.Key.get(), EVP_sha256()) > 0, "make the signature");
  return Certificate(std::move(data));
}

std::vector<Certificate> Certificate::Chain() const {
  std::vector<Certificate> chain;
  for (auto link = data_; link; link = link->Issuer) chain.push_back(Certificate(link));
  return chain;
}

std::string Certificate::Pem() const {
  const Owned<BIO, BIO_free> memory(BIO_new(BIO_s_mem()));
  Require(PEM_write_bio_X509(memory.get(), data_->Body.get()), "write the text");
  char* text = nullptr;
  // The text still belongs to the BIO, which is freed on return, so the result has to be a copy.
  const long size = BIO_get_mem_data(memory.get(), &text);
  return {text, static_cast<size_t>(size)};
}

std::string Certificate::Thumbprint() const { return Http::ThumbprintOf(*data_->Body); }

void Certificate::Present(const std::vector<Certificate>& chain, SSL_CTX& context) {
  const Data& own = *chain.at(0).data_;
  Require(SSL_CTX_use_certificate(&context, own.Body.get()) && SSL_CTX_use_PrivateKey(&context, own.Key.get()),
          "use the key");
  // Element 0 is already in place as the server's own certificate. SSL_CTX_add1_chain_cert takes a
  // reference of its own, so the context may outlive `chain`.
  for (size_t i = 1; i < chain.size(); ++i)
    Require(SSL_CTX_add1_chain_cert(&context, chain[i].data_->Body.get()), "present the chain");
}

}  // namespace Tavimor::Sandbox
