#pragma once

namespace Tavimor::RealName {

/// Makes the identity forms and the anti-addiction dialog known to the current runtime.
void RegisterRealName();

}  // namespace Tavimor::RealName
