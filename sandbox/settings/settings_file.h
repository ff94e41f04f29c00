#pragma once

#include <filesystem>

#include "platform/runtime/build_settings.h"

// Build settings as a JSON object whose keys are the members' names, as the host takes them.
namespace Tavimor::Sandbox {

/// What the file leaves out is as in `DefaultSettings`.
BuildSettings ReadSettings(const std::filesystem::path& file);
void WriteSettings(const BuildSettings& settings, const std::filesystem::path& file);

}  // namespace Tavimor::Sandbox
