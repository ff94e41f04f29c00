#pragma once

namespace Tavimor::GameSide {

/// Makes the game-side components known to the current runtime, so that scenes and templates can name them.
void RegisterGameSide();

}  // namespace Tavimor::GameSide
