#pragma once

#include "sdkkit/config/game_config.h"
#include "sdkkit/config/project_config.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {

/// The game "test-game" 1.0.0 in the distro "test-distro", named "Official": sign-in by password (phone or e-mail,
/// registration open) or as a guest, no pay type, and no agent. Every optional section is there, and switched off.
ViviRor::Config::GameConfig DefaultGameConfig();

/// Encrypt "distroConfig.bytes" and "project.bytes" into the package folder, as the packaging tool does. A process
/// reads each once, so pack before the first use, or restart.
void PackGameConfig(const TestRuntime& runtime, const ViviRor::Config::GameConfig& config = DefaultGameConfig());
void PackProjectConfig(const TestRuntime& runtime, const ViviRor::Config::ProjectConfig& config = {
                                                       .gameId = "test-game", .gameName = "Test Game", .ageCADPA = 12});

}  // namespace Tavimor::Testing
