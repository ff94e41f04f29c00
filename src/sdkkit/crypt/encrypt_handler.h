#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdkkit/common.h"

/// The text cipher of the kit's files: Base64 of DES-CBC with PKCS #7 padding. The key is the first 8 characters of the
/// password, and the vector comes from the build settings. It is weak, and here because the packaging tool and stored
/// files use it. Usable from any thread.
namespace ViviRor::Util::EncryptHandler {

/// An absent text gives the empty text; an empty one gives a block of padding.
std::string Encrypt(std::optional<std::string_view> cleartext, std::string_view password);

/// An absent or empty text gives the empty text. Every failure is a `CryptoError`.
std::string Decrypt(std::optional<std::string_view> ciphertext, std::string_view password);

/// The same with the first 8 characters of `vector` in place of the build's.
std::string EncryptWithVector(std::optional<std::string_view> cleartext, std::string_view password,
                              std::string_view vector);
std::string DecryptWithVector(std::optional<std::string_view> ciphertext, std::string_view password,
                              std::string_view vector);

}  // namespace ViviRor::Util::EncryptHandler
