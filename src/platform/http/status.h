#pragma once

#include <string>

namespace Tavimor::Http {

/// A status as one word for a log, such as "NotFound"; the number for one without a name.
std::string StatusName(int status);

}  // namespace Tavimor::Http
