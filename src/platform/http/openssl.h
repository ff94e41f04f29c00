#pragma once

#include <memory>
#include <string>
#include <vector>

#include <openssl/x509.h>

#include "platform/http/server_certificate.h"

// For the few sources that speak to OpenSSL and libcurl directly; no public header includes this one.
namespace Tavimor::Http {

template <auto Free>
struct Freeing {
  void operator()(auto* object) const { Free(object); }
};

/// Owns an object of a C library.
template <typename T, auto Free>
using Owned = std::unique_ptr<T, Freeing<Free>>;

/// The SHA-1 digest, as 40 upper-case hexadecimal digits.
std::string ThumbprintOf(const X509& certificate);

/// Validates what the server sent in `handshake` against the system's roots and `extra_roots` (PEM texts).
ServerCertificate Examine(X509_STORE_CTX& handshake, const std::string& host, std::chrono::sys_seconds now,
                          const std::vector<std::string>& extra_roots);

}  // namespace Tavimor::Http
