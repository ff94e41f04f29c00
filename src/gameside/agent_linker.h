#pragma once

#include "agents/register.h"
#include "sdkkit/register.h"

namespace Tavimor::GameSide {

/// Keeps every agent class in the game's build. The hub creates agents by the names in the configuration, so no other
/// code of the game refers to them.
struct AgentLinker {
  static void Link() {
    ViviRor::RegisterKitAgents();
    ViviRor::RegisterAgents();
  }
};

}  // namespace Tavimor::GameSide
