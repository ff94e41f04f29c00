#include "core/libs/sdk_cache.h"

#include "base/encoding.h"
#include "base/json/json.h"
#include "platform/storage/key_store.h"

namespace Tavimor::Services::Core::Libs {
namespace {

constexpr std::string_view kAccountTag = "LastLoginSuccessAccount";
constexpr std::string_view kPasswordTag = "LastLoginSuccessPassword";
constexpr std::string_view kUsedAccountsTag = "UsedAccounts";

}  // namespace

std::string SdkCache::GetString(std::string_view tag, std::string_view defaultValue) const {
  return DataHelper::Instance().GetString(Key(tag), defaultValue);
}

void SdkCache::SetString(std::string_view tag, std::string_view value) const {
  DataHelper::Instance().SetString(Key(tag), value);
}

void SdkCache::Delete(std::string_view tag) const { DataHelper::Instance().DeleteKey(Key(tag)); }

void SdkCache::SaveObject(std::string_view tag, Json::Source value) const {
  DataHelper::Instance().SetObject(Key(tag), value);
}

std::string SdkCache::LastLoginSuccessAccount() const { return GetString(kAccountTag); }

void SdkCache::SetLastLoginSuccessAccount(std::string_view account) const { SetString(kAccountTag, account); }

std::string SdkCache::LastLoginSuccessPassword() const {
  const std::string stored = GetString(kPasswordTag);
  if (stored.empty()) return {};
  try {
    return KeyStore::Instance().Decrypt(FromBase64(stored)).value_or("");
  } catch (const FormatError&) {
    return {};
  }
}

void SdkCache::SetLastLoginSuccessPassword(std::string_view password) const {
  SetString(kPasswordTag, password.empty() ? "" : ToBase64(KeyStore::Instance().Encrypt(password)));
}

std::vector<std::string>& SdkCache::UsedAccounts() {
  if (!_usedAccounts) _usedAccounts = GetObject<decltype(_usedAccounts)>(kUsedAccountsTag);
  if (!_usedAccounts) SetUsedAccounts({});
  return *_usedAccounts;
}

void SdkCache::SetUsedAccounts(std::vector<std::string> accounts) {
  _usedAccounts = std::move(accounts);
  SaveUsedAccounts();
}

void SdkCache::SaveUsedAccounts() const {
  // A list that was never loaded has not changed, and must not replace the stored one.
  if (_usedAccounts) SaveObject(kUsedAccountsTag, *_usedAccounts);
}

std::string SdkCache::Key(std::string_view tag) const { return fmt::format("{}#{}", tag, CacheId); }

}  // namespace Tavimor::Services::Core::Libs
