/*
 * Follows the encrypted game and project configurations from packed file to cached object. The
 * tests pack a file into a TestRuntime, read it through static getters, then change the file or
 * the keys to see whether it is read again. Order matters, because a successful load stays cached
 * until an explicit Load call replaces it.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "support/configuration.h"
#include "support/rows.h"

namespace ViviRor::Config {
namespace {

using namespace Testing;
using namespace Util;

TEST(SdkConfigManager, LoadsThePackedConfigurationOnce) {
  const TestRuntime runtime;
  EXPECT_THROW(SdkConfigManager::gameConfig(), ArgumentError);

  PackGameConfig(runtime);
  const auto config = SdkConfigManager::gameConfig();
  EXPECT_EQ(Json::Write(config), Json::Write(DefaultGameConfig()));

  PackGameConfig(runtime, {.Id = "other"});
  // The new file is on disk, yet the getter still serves the first load.
  EXPECT_EQ(SdkConfigManager::gameConfig(), config);
  SdkConfigManager::LoadGameConfig();
  EXPECT_EQ(SdkConfigManager::RequireGameConfig()->Id, "other");
}

TEST(SdkConfigManager, LogsAnUnreadableConfigurationAtEveryRead) {
  TestRuntime runtime;
  const std::string& key = SdkConfigManager::secretKey();
  // The rows fail at different stages: no bytes, an empty decrypted text, a wrong key, and a
  // number where the distro object belongs.
  for (auto [content, line] :
       Rows<std::string, std::string>{{"", "File content is empty:"},
                                      {EncryptHandler::Encrypt("", key), "File content is empty:"},
                                      {EncryptHandler::Encrypt("{}", "another key"), "密钥错误,数据包解密失败."},
                                      {EncryptHandler::Encrypt(R"({"id": "half", "distro": 5})", key), "$.distro"}}) {
    runtime.Log().Clear();
    ReplaceFile(SdkConfigManager::GameConfigPath(), content);
    EXPECT_FALSE(SdkConfigManager::gameConfig());
    EXPECT_THROW(SdkConfigManager::RequireGameConfig(), InvalidOperationError);
    // A failure is not cached, so gameConfig and RequireGameConfig each try the file and log once,
    // which makes two.
    EXPECT_EQ(runtime.Log().Count(line), 2) << line;
  }
}

TEST(SdkConfigManager, TakesItsKeysFromTheBuildSettings) {
  TestRuntime runtime;
  PackGameConfig(runtime);
  PackProjectConfig(runtime);
  runtime->Settings().ConfigurationKey = runtime->Settings().ProjectPassword = "another build";
  EXPECT_FALSE(SdkConfigManager::gameConfig());
  EXPECT_FALSE(SdkConfigManager::projectConfig());

  const auto saved = runtime->Folders().Data / "saved.bytes";
  SdkConfigManager::SaveConfig(GameConfig{.Id = "saved"}, saved);
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<GameConfig>(saved, "another build")->Id, "saved");
}

TEST(ProjectConfig, HasTwoCachesThatDifferOverAMissingFile) {
  const TestRuntime runtime;
  EXPECT_EQ(SdkConfigManager::projectConfig()->gameName, "");
  EXPECT_FALSE(ProjectConfig::config());

  PackProjectConfig(runtime);
  // The first read cached an empty project for the missing file, so packing one changes nothing
  // here, while ProjectConfig had kept nothing and reads the new file.
  EXPECT_EQ(SdkConfigManager::projectConfig()->gameName, "");
  EXPECT_EQ(ProjectConfig::config()->gameName, "Test Game");
  SdkConfigManager::LoadProjectConfig();
  EXPECT_EQ(SdkConfigManager::projectConfig()->ageCADPA, 12);
}

}  // namespace
}  // namespace ViviRor::Config
