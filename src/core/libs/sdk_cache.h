#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/libs/data_helper.h"

namespace Tavimor::Services::Core::Libs {

/// One game's entries in `DataHelper`: each key is a tag, "#" and the game's id. The list of used accounts belongs to
/// the main thread; the rest is usable from any.
class SdkCache {
 public:
  explicit SdkCache(std::string cacheId) : CacheId(std::move(cacheId)) {}

  std::string GetString(std::string_view tag, std::string_view defaultValue = {}) const;
  void SetString(std::string_view tag, std::string_view value) const;
  void Delete(std::string_view tag) const;

  /// A missing entry gives `T{}`, and a damaged one raises.
  template <typename T>
  T GetObject(std::string_view tag) const {
    return DataHelper::Instance().GetObject<T>(Key(tag));
  }
  void SaveObject(std::string_view tag, Json::Source value) const;

  std::string LastLoginSuccessAccount() const;
  void SetLastLoginSuccessAccount(std::string_view account) const;

  /// Stored encrypted under the device's key. Empty when there is none, or when it cannot be decrypted.
  std::string LastLoginSuccessPassword() const;
  void SetLastLoginSuccessPassword(std::string_view password) const;

  /// Most recent first. It is loaded once: change it in place, then call `SaveUsedAccounts`.
  std::vector<std::string>& UsedAccounts();
  void SetUsedAccounts(std::vector<std::string> accounts);
  void SaveUsedAccounts() const;

  std::string CacheId;

 private:
  std::string Key(std::string_view tag) const;

  std::optional<std::vector<std::string>> _usedAccounts;
};

}  // namespace Tavimor::Services::Core::Libs
