#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdkkit/config/sdk_config.h"

// What the agents and wrappers ask of the channel's configuration. Usable from any thread.
namespace ViviRor::Config {

/// An empty one when the app's configuration cannot be read.
std::shared_ptr<const SdkConfig> CurrentBuildConfig();

/// Whether the build lists the wrapper among its `engineSdks`.
bool BuildHas(EngineSdkType wrapper);

std::optional<std::string> AppParam(std::string_view key);
std::optional<std::string> SdkParam(const AgentConfig& agent, std::string_view key);

}  // namespace ViviRor::Config
