/*
 * Looks up wrappers and parameters in the game's configuration, where a missing configuration
 * reads as an empty one, in which nothing is found.
 */
#include "agents/build_config.h"

#include <algorithm>

#include "sdkkit/config/sdk_config_manager.h"

namespace ViviRor::Config {
namespace {

std::optional<std::string> Lookup(const Parameters& parameters, std::string_view key) {
  const std::string* value = parameters.Find(key);
  return value ? std::optional(*value) : std::nullopt;
}

}  // namespace

std::shared_ptr<const SdkConfig> CurrentBuildConfig() {
  const std::shared_ptr<GameConfig> game = SdkConfigManager::gameConfig();
  if (!game) return std::make_shared<SdkConfig>();
  // Shares ownership of the whole game configuration while pointing at a part inside it, so the
  // part stays valid, without a copy, as long as the caller holds the result.
  return {game, &game->Distro.BuildConfig};
}

bool BuildHas(EngineSdkType wrapper) {
  return std::ranges::count(CurrentBuildConfig()->engineSdks, wrapper, &EngineSdkInfo::sdkType) > 0;
}

std::optional<std::string> AppParam(std::string_view key) { return Lookup(CurrentBuildConfig()->appParams, key); }

std::optional<std::string> SdkParam(const AgentConfig& agent, std::string_view key) {
  return agent.sdkParams ? Lookup(*agent.sdkParams, key) : std::nullopt;
}

}  // namespace ViviRor::Config
