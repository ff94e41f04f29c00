#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Tavimor {

/// Protects secrets with an authenticated cipher, under a key that the device keeps for this app and never hands out.
/// Any thread may use it.
class KeyStore {
 public:
  /// The one that the app provided, else a `FileKeyStore` in the internal folder.
  static KeyStore& Instance();
  static std::shared_ptr<KeyStore> MakeDefault();

  virtual ~KeyStore() = default;

  /// Bytes that are safe to store.
  virtual std::string Encrypt(std::string_view secret) = 0;
  /// Nothing when the bytes were altered, or were encrypted under a key that this device does not have.
  virtual std::optional<std::string> Decrypt(std::string_view encrypted) = 0;
};

/// The key store of a workstation. Its key is a file that only the owner can read, made when it is first needed.
class FileKeyStore final : public KeyStore {
 public:
  explicit FileKeyStore(std::filesystem::path key_file) : key_file_(std::move(key_file)) {}

  std::string Encrypt(std::string_view secret) override;
  std::optional<std::string> Decrypt(std::string_view encrypted) override;

 private:
  std::string Key();

  std::filesystem::path key_file_;
  std::mutex mutex_;
};

}  // namespace Tavimor
