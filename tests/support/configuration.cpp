/*
 * Builds a default game configuration and writes game and project configurations as encrypted JSON
 * to the paths that SdkConfigManager gives. The keys come from the runtime's settings at the
 * moment of packing, so a test that changes a key must do so before it packs.
 */
#include "support/configuration.h"

#include "base/files.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "sdkkit/files/json_util.h"

namespace Tavimor::Testing {

using namespace ViviRor::Config;
using namespace ViviRor::Util;

GameConfig DefaultGameConfig() {
  auto password = std::make_shared<PasswordAuthGrantType>();
  password->AllowLogin = PasswordAuthAccountType::PhoneAndEmail;
  // Registration is a setting of its own beside AllowLogin; here both name the same account types.
  password->AllowRegister = AllowRegister{.AccountType = PasswordAuthAccountType::PhoneAndEmail};
  return {.Id = "test-game",
          .Name = "Test Game",
          .Version = "1.0.0",
          .Distro = {.Id = "test-distro",
                     .Name = "Official",
                     .GrantTypes = GrantTypeList{password, std::make_shared<NativeAuthGrantType>("Guest")},
                     .Profiles = Profiles(),
                     .RealNameChannelConfig = RealNameChannelConfig(),
                     .AntiAddictionChannelConfig = AntiAddictionChannelConfig(),
                     .AdditionalRules = AdditionalRules()}};
}

void PackGameConfig(const TestRuntime& runtime, const GameConfig& config) {
  ReplaceFile(SdkConfigManager::GameConfigPath(),
              JsonUtil::ToJsonWithCrypt(config, runtime->Settings().ConfigurationKey));
}

// Encrypted with ProjectPassword, not with the ConfigurationKey that the game configuration uses.
void PackProjectConfig(const TestRuntime& runtime, const ProjectConfig& config) {
  ReplaceFile(SdkConfigManager::ProjectConfigPath(),
              JsonUtil::ToJsonWithCrypt(config, runtime->Settings().ProjectPassword));
}

}  // namespace Tavimor::Testing
