#include "platform/storage/key_store.h"

#include "base/crypto.h"
#include "base/files.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {

KeyStore& KeyStore::Instance() { return Runtime::Current().Get<KeyStore>(); }

std::shared_ptr<KeyStore> KeyStore::MakeDefault() {
  return std::make_shared<FileKeyStore>(Runtime::Current().Folders().Internal / "secrets.key");
}

std::string FileKeyStore::Encrypt(std::string_view secret) { return Seal(secret, Key()); }

std::optional<std::string> FileKeyStore::Decrypt(std::string_view encrypted) {
  try {
    return Unseal(encrypted, Key());
  } catch (const CryptoError&) {
    return std::nullopt;
  }
}

std::string FileKeyStore::Key() {
  const std::lock_guard lock(mutex_);
  std::string key = FileExists(key_file_) ? ReadFileBytes(key_file_) : "";
  // What a damaged key protected is lost either way; a new one lets the user store it again.
  if (key.size() != kSealKeySize) {
    key = SecureRandomBytes(kSealKeySize);
    CreateFolders(key_file_.parent_path());
    ReplaceFile(key_file_, key, FileAccess::OwnerOnly);
  }
  return key;
}

}  // namespace Tavimor
