#pragma once

#include <string>
#include <string_view>

#include "accounts/sdk/common.h"
#include "core/libs/singleton.h"

namespace Tavimor::Services::Accounts::Utils {

/// A text cipher for the game's own use. Every call brings its keys, so any thread may make it.
class ICrypt {
 public:
  /// An absent text gives the empty text, where the cipher allows one.
  using Content = std::optional<std::string_view>;

  virtual ~ICrypt() = default;

  virtual std::string Encrypt(Content content, std::string_view password, std::string_view password2) const = 0;
  virtual std::string Decrypt(Content content, std::string_view password, std::string_view password2) const = 0;
};

/// Base64 of DES-CBC. The key and the vector are the first 8 characters of the two passwords. Throws `CryptoError`.
class DESCrypt final : public Core::Libs::Singleton<DESCrypt>, public ICrypt {
 public:
  std::string Encrypt(Content content, std::string_view password, std::string_view password2) const override;
  std::string Decrypt(Content content, std::string_view password, std::string_view password2) const override;
};

/// Base64 of one RSA block. The first password is an "RSAKeyValue" in XML. Throws `CryptoError` or `FormatError`.
class RSACrypt final : public Core::Libs::Singleton<RSACrypt>, public ICrypt {
 public:
  std::string Encrypt(Content content, std::string_view password, std::string_view password2) const override;
  std::string Decrypt(Content content, std::string_view password, std::string_view password2) const override;
};

/// The kit's scrambler, over the first password.
class XORCrypt final : public Core::Libs::Singleton<XORCrypt>, public ICrypt {
 public:
  std::string Encrypt(Content content, std::string_view password, std::string_view password2) const override;
  std::string Decrypt(Content content, std::string_view password, std::string_view password2) const override;
};

}  // namespace Tavimor::Services::Accounts::Utils
