#pragma once

#include "platform/http/server_certificate.h"

namespace Tavimor::RPC {

/// The strict check, against the domains and pins of the build settings. A host of the maker needs a chain that
/// verifies from its leaf up to a pinned certificate, which the system need not know; any other host needs the system's
/// trust. For both, the expiry of a root in the expired set is excused.
bool PassesStrictCheck(const Http::ServerCertificate& server);

}  // namespace Tavimor::RPC
