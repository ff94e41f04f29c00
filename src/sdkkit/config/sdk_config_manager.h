#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sdkkit/config/game_config.h"
#include "sdkkit/config/project_config.h"
#include "sdkkit/files/json_util.h"

/// The process's one copy of each configuration that is packed into the app. Usable from any thread. The first read
/// loads the file; one that cannot be read is logged, gives null, and is tried again at the next read.
namespace ViviRor::Config::SdkConfigManager {

/// Throws `ArgumentError` when the package has no configuration.
std::shared_ptr<GameConfig> gameConfig();
/// For those who cannot go on without it: throws `InvalidOperationError` in place of giving null.
std::shared_ptr<GameConfig> RequireGameConfig();
void SetGameConfig(std::shared_ptr<GameConfig> config);
void LoadGameConfig();
std::filesystem::path GameConfigPath();

/// The defaults when the package has no such file.
std::shared_ptr<ProjectConfig> projectConfig();
void SetProjectConfig(std::shared_ptr<ProjectConfig> config);
void LoadProjectConfig();
std::filesystem::path ProjectConfigPath();

/// The configuration key of the build settings.
const std::string& secretKey();

/// Writes a file such as "distroConfig.bytes", anywhere but in the running app's package.
template <typename T>
void SaveConfig(const T& config, const std::filesystem::path& filePath) {
  Util::JsonUtil::SaveJsonWithCrypt(config, filePath, secretKey());
}

}  // namespace ViviRor::Config::SdkConfigManager
