#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tavimor::Http {

/// What can be wrong with one certificate of a chain.
enum class ChainError {
  /// Expired, or not valid yet.
  NotTimeValid,
  /// The chain ends here, and neither this certificate nor its issuer is a trusted root.
  UnknownAnchor,
  BadSignature,
  /// Anything else, such as an issuer that is no authority or a certificate made for another purpose.
  Invalid,
};

struct Certificate {
  std::string Subject;
  /// The SHA-1 digest, as 40 upper-case hexadecimal digits.
  std::string Thumbprint;
  std::chrono::sys_seconds NotBefore;
  std::chrono::sys_seconds NotAfter;
  std::string Der;
};

struct ChainElement : Certificate {
  std::set<ChainError> Errors;
};

/// What a server presented in a handshake, and what the standard validation makes of it. A plain value.
struct ServerCertificate {
  enum class AnchorExpiry { Refuse, Excuse };

  /// The name in the URL, in lower case; never the address that the connection went to.
  std::string Host;
  bool NameMismatch = false;
  std::chrono::sys_seconds VerificationTime;
  /// Leaf first, as sent. A server can put any certificate here: being in this list proves nothing.
  std::vector<Certificate> Presented;
  /// From the leaf towards a root, linked by name from the trusted roots and the presented certificates. Being in this
  /// list proves nothing either while an element has errors; see VerifiesUpTo.
  std::vector<ChainElement> Chain;

  /// The errors of all elements.
  std::set<ChainError> ChainErrors() const;
  /// The standard verdict: the name fits and the chain has no error.
  bool IsTrusted() const;
  /// Whether the leaf would be valid for a server if `Chain[anchor]` were the only trusted certificate: signatures,
  /// authority constraints and validity from the leaf up to and including that element. The name is not looked at.
  bool VerifiesUpTo(size_t anchor, AnchorExpiry expiry = AnchorExpiry::Refuse) const;
};

/// Decides once for each new connection whether the server is trusted; `&ServerCertificate::IsTrusted` is the standard
/// one. It runs on the I/O thread and must not block. A name mismatch is refused whatever it answers.
using CertificateCheck = std::function<bool(const ServerCertificate&)>;

}  // namespace Tavimor::Http
