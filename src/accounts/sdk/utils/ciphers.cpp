/*
 * Adapts three ciphers to one text interface. DES and XOR pass the work to the kit, while RSA
 * parses its XML key anew on each call and uses the base crypto functions.
 */
#include "accounts/sdk/utils/ciphers.h"

#include <fmt/core.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/pattern.h"
#include "base/text.h"
#include "core/libs/log_helper.h"
#include "sdkkit/crypt/crypt_util.h"

namespace Tavimor::Services::Accounts::Utils {
namespace {

namespace EncryptHandler = ViviRor::Util::EncryptHandler;

RsaKey ParseRsaKey(std::string_view xml) {
  // An element that is missing gives an empty string instead of an error. Only blanks may stand
  // between the name and the bracket, so "D" does not match `<DP>`.
  const auto number = [xml](std::string_view element) {
    const auto match = Pattern(fmt::format(R"(<{0}\s*>([^<]*)</{0}\s*>)", element)).Find(xml);
    return match ? FromBase64(match->Groups[1]) : "";
  };
  const RsaKey key{number("Modulus"), number("Exponent"), number("D"),  number("P"),
                   number("Q"),       number("DP"),       number("DQ"), number("InverseQ")};
  // Only the modulus and the exponent are required, so a public key passes with its private
  // numbers left empty.
  if (!Contains(xml, "<RSAKeyValue") || key.Modulus.empty() || key.Exponent.empty()) {
    throw CryptoError("The text is no RSAKeyValue.");
  }
  return key;
}

}  // namespace

std::string DESCrypt::Encrypt(Content content, std::string_view password, std::string_view password2) const {
  return EncryptHandler::EncryptWithVector(content, password, password2);
}

std::string DESCrypt::Decrypt(Content content, std::string_view password, std::string_view password2) const {
  try {
    return EncryptHandler::DecryptWithVector(content, password, password2);
  } catch (const CryptoError& error) {
    // Only a `CryptoError` is logged; it then goes on to the caller unchanged.
    Core::Libs::LogHelper::Instance().LogError("Decrypt err " + Describe(error.Cause()));
    throw;
  }
}

std::string RSACrypt::Encrypt(Content content, std::string_view password, std::string_view) const {
  return ToBase64(RsaEncrypt(content.value_or(""), ParseRsaKey(password)));
}

std::string RSACrypt::Decrypt(Content content, std::string_view password, std::string_view) const {
  // Bytes that are not valid UTF-8 are replaced after decryption, so the result is fit for text
  // but not for binary content.
  return ReplaceInvalidUtf8(RsaDecrypt(FromBase64(content.value_or("")), ParseRsaKey(password)));
}

std::string XORCrypt::Encrypt(Content content, std::string_view password, std::string_view) const {
  return ViviRor::Util::XorCrypt::Encrypt(content.value_or(""), password);
}

std::string XORCrypt::Decrypt(Content content, std::string_view password, std::string_view password2) const {
  // This relies on the scrambler being its own inverse: a second pass with the same password
  // restores the text.
  return Encrypt(content, password, password2);
}

}  // namespace Tavimor::Services::Accounts::Utils
