#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"

// Digests and ciphers over byte strings, usable from any thread. `base/encoding.h` turns the results into text.
namespace Tavimor {

/// A key was not acceptable, or a ciphertext did not decrypt.
class CryptoError : public Error {
 public:
  using Error::Error;
};

/// Bytes that nobody can predict, for keys and nonces.
std::string SecureRandomBytes(size_t count);

std::string Md5(std::string_view bytes);
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);
/// Reads the file piece by piece; throws `IoError`.
std::string Md5OfFile(const std::filesystem::path& path);

/// AES-256-GCM, for everything new that must stay secret and unaltered. The result is the random nonce, the ciphertext
/// and the tag.
inline constexpr size_t kSealKeySize = 32;
std::string Seal(std::string_view plaintext, std::string_view key);
std::string Unseal(std::string_view sealed, std::string_view key);

// The ciphers below are there because stored files and peers use them.

/// DES in CBC mode with PKCS #7 padding. Key and vector have 8 bytes; weak and semi-weak keys are refused.
std::string DesCbcEncrypt(std::string_view plaintext, std::string_view key, std::string_view iv);
std::string DesCbcDecrypt(std::string_view ciphertext, std::string_view key, std::string_view iv);

/// AES in ECB mode with PKCS #7 padding. The key has 16, 24 or 32 bytes.
std::string AesEcbEncrypt(std::string_view plaintext, std::string_view key);
std::string AesEcbDecrypt(std::string_view ciphertext, std::string_view key);

/// The numbers of an RSA key, each as big-endian bytes. A public key has only the first two.
struct RsaKey {
  std::string Modulus, Exponent;
  std::string D, P, Q, DP, DQ, InverseQ;
};

/// RSA with PKCS #1 version 1.5 padding, over one block.
std::string RsaEncrypt(std::string_view plaintext, const RsaKey& key);
std::string RsaDecrypt(std::string_view ciphertext, const RsaKey& key);

}  // namespace Tavimor
