#pragma once

/// The composition root. Call these once, on the main thread, after providing the platform's interfaces.
namespace Tavimor::Boot {

/// Registers the components, agents and start-up hooks of every layer with the current runtime.
void RegisterAll();

/// Registers them and starts the runtime in the boot scene. From then on the app only has to drive frames.
void Launch();

}  // namespace Tavimor::Boot
