#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "sdkkit/crypt/encrypt_handler.h"

// Ciphers and digests over texts, usable from any thread.
namespace ViviRor::Util {

/// A scrambler that hides a text from a casual look. Bytes that are no UTF-8 afterwards become U+FFFD, so only texts
/// that scramble to valid UTF-8 come back. Throws `ArgumentError` for a text with an empty password.
namespace XorCrypt {

std::string Encrypt(std::string_view cleatText, std::string_view password);
inline std::string Decrypt(std::string_view cypherText, std::string_view password) {
  return Encrypt(cypherText, password);
}

}  // namespace XorCrypt

namespace CryptUtil {

inline constexpr auto& EncryptDES = EncryptHandler::Encrypt;
inline constexpr auto& DecryptDES = EncryptHandler::Decrypt;
inline constexpr auto& EncryptXor = XorCrypt::Encrypt;
inline constexpr auto& DecryptXor = XorCrypt::Decrypt;

/// Base64 of AES-ECB, as web pages send it. The password has 16, 24 or 32 bytes. Throws `FormatError` or `CryptoError`.
std::string DecryptAES(std::string_view cyphertext, std::string_view password);
std::string DecryptAESBase64URL(std::string_view cyphertext, std::string_view password);

std::string ConvertBase64URL2Base64(std::string_view base64URL);
/// Logs an error and gives nothing for an empty or malformed text.
std::optional<std::string> DecodeBase64(std::string_view base64String);

/// In lower case.
std::string GetMD5(std::string_view text);
/// In upper case.
std::string GetSHA256(std::string_view data);

/// The signature of a request. It depends on the order of the parameters.
std::string GetSignDefault(const OrderedMap<std::string, std::string>& parameters, std::string_view secretKey);

}  // namespace CryptUtil
}  // namespace ViviRor::Util
