#pragma once

namespace Tavimor {

/// Makes the privacy windows and the hyperlink labels known to the current runtime's templates.
void RegisterOperations();

}  // namespace Tavimor
