#pragma once

namespace ViviRor {

/// Makes the kit's agents, windows and adapters known to the current runtime, and hooks the agent hub and the screen
/// adaptation into its start. Call it once, before `Runtime::Start`.
void RegisterSdkKit();

/// The agents alone, which it does no harm to register again.
void RegisterKitAgents();

}  // namespace ViviRor
