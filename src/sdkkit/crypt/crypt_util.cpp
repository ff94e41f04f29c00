#include "sdkkit/crypt/crypt_util.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "platform/runtime/log.h"

namespace ViviRor::Util {

std::string XorCrypt::Encrypt(std::string_view cleatText, std::string_view password) {
  constexpr size_t kFirstModulus = 7;
  constexpr size_t kSecondModulus = 5;
  if (cleatText.empty()) return "";
  if (password.empty()) throw ArgumentError("The password is empty.");

  const std::u16string key = ToUtf16(password);
  std::string bytes(cleatText);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()] ^ ((i % kFirstModulus) * (i % kSecondModulus)));
  }
  return ReplaceInvalidUtf8(bytes);
}

namespace CryptUtil {

std::string DecryptAES(std::string_view cyphertext, std::string_view password) {
  return ReplaceInvalidUtf8(AesEcbDecrypt(FromBase64(cyphertext), password));
}

std::string DecryptAESBase64URL(std::string_view cyphertext, std::string_view password) {
  return DecryptAES(ConvertBase64URL2Base64(cyphertext), password);
}

std::string ConvertBase64URL2Base64(std::string_view base64URL) {
  std::string text = ReplaceAll(ReplaceAll(base64URL, "-", "+"), "_", "/");
  while (text.size() % 4 != 0) text += '=';
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view base64String) {
  if (base64String.empty()) {
    Log::Error("输入字符串为空或null。");
    return std::nullopt;
  }
  try {
    return ReplaceInvalidUtf8(FromBase64(base64String));
  } catch (const FormatError&) {
    Log::Error("输入的字符串不是有效的Base64格式。");
  } catch (const std::exception& error) {
    Log::Error("解码过程中发生错误: {}", error.what());
  }
  return std::nullopt;
}

std::string GetMD5(std::string_view text) { return ToHex(Md5(text)); }

std::string GetSHA256(std::string_view data) { return ToHex(Sha256(data), LetterCase::Upper); }

std::string GetSignDefault(const OrderedMap<std::string, std::string>& parameters, std::string_view secretKey) {
  std::string text;
  for (const auto& [key, value] : parameters) text += fmt::format("{0}={1}&", key, value);
  return GetMD5(text + GetMD5(secretKey));
}

}  // namespace CryptUtil
}  // namespace ViviRor::Util
