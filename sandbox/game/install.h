#pragma once

#include <filesystem>

#include "backend/backend.h"

// What the studio does with the sample game.
namespace Tavimor::Sandbox {

/// Copies the packaged version into the app's folder, without a configuration.
void CopySampleGame(const std::filesystem::path& package);

/// Puts the newer content and module on the CDN. Clients are offered them once the result is in the configuration.
Boot::HotfixConfig PublishSampleUpdate(const Cdn& cdn);

}  // namespace Tavimor::Sandbox
