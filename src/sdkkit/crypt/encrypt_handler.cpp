#include "sdkkit/crypt/encrypt_handler.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Util::EncryptHandler {
namespace {

std::string KeyBytes(std::string_view text) {
  constexpr size_t kSize = 8;
  std::string bytes;
  for (const char16_t unit : ToUtf16(text)) bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
  bytes.resize(kSize, '\0');
  return bytes;
}

}  // namespace

std::string Encrypt(std::optional<std::string_view> cleartext, std::string_view password) {
  return EncryptWithVector(cleartext, password, Runtime::Current().Settings().DesIvText);
}

std::string Decrypt(std::optional<std::string_view> ciphertext, std::string_view password) {
  return DecryptWithVector(ciphertext, password, Runtime::Current().Settings().DesIvText);
}

std::string EncryptWithVector(std::optional<std::string_view> cleartext, std::string_view password,
                              std::string_view vector) {
  return cleartext ? ToBase64(DesCbcEncrypt(*cleartext, KeyBytes(password), KeyBytes(vector))) : "";
}

std::string DecryptWithVector(std::optional<std::string_view> ciphertext, std::string_view password,
                              std::string_view vector) {
  if (!ciphertext || ciphertext->empty()) return "";
  try {
    return DecodeText(DesCbcDecrypt(FromBase64(*ciphertext), KeyBytes(password), KeyBytes(vector)));
  } catch (const Error&) {
    throw CryptoError("密钥错误,数据包解密失败.", std::current_exception());
  }
}

}  // namespace ViviRor::Util::EncryptHandler
