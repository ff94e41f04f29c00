#pragma once

#include <functional>
#include <memory>

#include "sdkkit/config/game_config.h"

namespace Tavimor::Services::Core {
class TavimorServiceCore;
}

namespace Tavimor::Services::Accounts {

/// What the account SDK starts from.
struct AccountSdkConfig {
  std::shared_ptr<Services::Core::TavimorServiceCore> Core;
  std::shared_ptr<ViviRor::Config::GameConfig> Config;
};

/// Adjusts the build configuration in place, for all its users; so use it on the main thread, before they start. A
/// register block or profile field that the configuration lacks stays absent.
class AccountSdkConfigBuilder {
 public:
  using Edit = std::function<void(AccountSdkConfigBuilder&)>;
  using AccountType = ViviRor::Config::PasswordAuthAccountType;

  explicit AccountSdkConfigBuilder(std::shared_ptr<ViviRor::Config::GameConfig> config) : Config(std::move(config)) {}

  /// Gives `config` back, edited.
  static std::shared_ptr<ViviRor::Config::GameConfig> Build(std::shared_ptr<ViviRor::Config::GameConfig> config,
                                                            const Edit& edit);
  AccountSdkConfigBuilder& Run(const Edit& edit);

  /// Which password accounts may sign in and register. The profile field of that kind becomes editable.
  AccountSdkConfigBuilder& UsePasswordAuthAccountType(AccountType accountType);
  AccountSdkConfigBuilder& DisableProfileFieldByPasswordAccountType(AccountType accountType);
  AccountSdkConfigBuilder& UseComplexPasswordCheck(bool use);

  std::shared_ptr<ViviRor::Config::GameConfig> Config;

 private:
  void SetEditable(AccountType accountType, ViviRor::Config::EditableKind editable) const;
};

}  // namespace Tavimor::Services::Accounts
