#pragma once

namespace ViviRor {

/// Makes every channel's agents, and their windows, known to the current runtime by name. Call it before the agent hub
/// is created; a second call changes nothing.
void RegisterAgents();

}  // namespace ViviRor
