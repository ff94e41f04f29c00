#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct ssl_ctx_st;

namespace Tavimor::Sandbox {

/// When a certificate holds. The default suits a real clock as well as any that a test sets.
struct Validity {
  std::chrono::sys_seconds NotBefore{};
  std::chrono::sys_seconds NotAfter = std::chrono::sys_days(std::chrono::year(2200) / 1 / 1);

  static Validity Expired() { return {.NotAfter = std::chrono::sys_days(std::chrono::year(1999) / 1 / 1)}; }
};

/// A certificate made on the spot, with its private key. Immutable, cheap to copy, usable from any thread.
class Certificate {
 public:
  static Certificate Root(const std::string& name, Validity validity = {});

  // Any certificate issues others, even a leaf, which has no right to.
  Certificate Intermediate(const std::string& name, Validity validity = {}) const;
  /// A server's certificate for these host names or IP addresses.
  Certificate Leaf(const std::vector<std::string>& hosts, Validity validity = {}) const;
  /// What an attacker can make of this certificate: the same one with a key that is not its own. All that the impostor
  /// issues names this certificate as its issuer and has it in its chain, under a signature that does not verify.
  Certificate Impostor() const;

  /// This certificate, then its issuers up to the root.
  std::vector<Certificate> Chain() const;
  std::string Pem() const;
  /// The SHA-1 digest, as 40 upper-case hexadecimal digits.
  std::string Thumbprint() const;

  /// Makes a TLS server present exactly `chain`, whose first element is its own.
  static void Present(const std::vector<Certificate>& chain, ssl_ctx_st& context);

 private:
  struct Data;
  explicit Certificate(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  /// Without hosts it is an authority, and without an issuer a root.
  static Certificate Issue(std::shared_ptr<const Data> issuer, const std::string& name,
                           const std::vector<std::string>& hosts, Validity validity);

  std::shared_ptr<const Data> data_;
};

}  // namespace Tavimor::Sandbox
