#include "sdkkit/config/sdk_config_manager.h"

#include <mutex>

#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Config {
namespace {

using namespace Util;

/// Holds a configuration once it has been loaded.
template <typename T>
class Slot {
 public:
  /// Loading logs, so it runs without the lock. Of two loads at once, the first to end is everyone's.
  std::shared_ptr<T> GetOrLoad(std::shared_ptr<T> (*load)()) {
    std::unique_lock lock(mutex_);
    if (value_) return value_;
    lock.unlock();
    std::shared_ptr<T> loaded = load();
    lock.lock();
    if (!value_) value_ = std::move(loaded);
    return value_;
  }

  void Set(std::shared_ptr<T> value) {
    const std::scoped_lock lock(mutex_);
    value_ = std::move(value);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<T> value_;
};

struct LoadedConfigs {
  Slot<GameConfig> Game;
  Slot<ProjectConfig> Project;
  Slot<ProjectConfig> ProjectFile;
};

LoadedConfigs& Loaded() { return Runtime::Current().Get<LoadedConfigs>(); }

template <typename T>
std::shared_ptr<T> ReadEncrypted(const std::filesystem::path& path, std::string_view secret) {
  std::optional<T> config = JsonUtil::LoadJsonWithCrypt<T>(path, secret);
  return config ? std::make_shared<T>(std::move(*config)) : nullptr;
}

std::shared_ptr<GameConfig> ReadGameConfig() {
  const std::filesystem::path path = SdkConfigManager::GameConfigPath();
  if (!FileUtil::Exists(path)) throw ArgumentError("没有配置游戏配置，请勾选配置完的渠道并点击同步Editor配置按钮");
  return ReadEncrypted<GameConfig>(path, SdkConfigManager::secretKey());
}

std::shared_ptr<ProjectConfig> ReadProjectFile() {
  const std::filesystem::path path = SdkConfigManager::ProjectConfigPath();
  if (!FileUtil::Exists(path)) return nullptr;
  return ReadEncrypted<ProjectConfig>(path, Runtime::Current().Settings().ProjectPassword);
}

std::shared_ptr<ProjectConfig> ReadProjectOrDefaults() {
  return FileUtil::Exists(SdkConfigManager::ProjectConfigPath()) ? ReadProjectFile()
                                                                 : std::make_shared<ProjectConfig>();
}

}  // namespace

std::shared_ptr<ProjectConfig> ProjectConfig::config() { return Loaded().ProjectFile.GetOrLoad(ReadProjectFile); }

namespace SdkConfigManager {

std::shared_ptr<GameConfig> gameConfig() { return Loaded().Game.GetOrLoad(ReadGameConfig); }

std::shared_ptr<GameConfig> RequireGameConfig() {
  if (auto config = gameConfig()) return config;
  throw InvalidOperationError("The game configuration cannot be read: " + GameConfigPath().string());
}

void SetGameConfig(std::shared_ptr<GameConfig> config) { Loaded().Game.Set(std::move(config)); }

void LoadGameConfig() { SetGameConfig(ReadGameConfig()); }

std::filesystem::path GameConfigPath() { return Runtime::Current().Folders().Package / "distroConfig.bytes"; }

std::shared_ptr<ProjectConfig> projectConfig() { return Loaded().Project.GetOrLoad(ReadProjectOrDefaults); }

void SetProjectConfig(std::shared_ptr<ProjectConfig> config) { Loaded().Project.Set(std::move(config)); }

void LoadProjectConfig() { SetProjectConfig(ReadProjectOrDefaults()); }

std::filesystem::path ProjectConfigPath() { return Runtime::Current().Folders().Package / "project.bytes"; }

const std::string& secretKey() { return Runtime::Current().Settings().ConfigurationKey; }

}  // namespace SdkConfigManager
}  // namespace ViviRor::Config
