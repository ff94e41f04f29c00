#pragma once

#include "backend/certificate.h"
#include "backend/operations_service.h"
#include "backend/server.h"
#include "platform/runtime/build_settings.h"

namespace Tavimor::Sandbox {

/// All that the client talks to: the services, mounted on one HTTPS server on loopback, under certificates that are
/// made for this run. Usable from any thread.
class Backend {
 public:
  Backend();

  /// Makes `settings` lead to this back-end, and pin its root. No system trusts that root.
  void Connect(BuildSettings& settings) const;

  const Certificate Root = Certificate::Root("Sandbox Root");
  /// A route that is added here overrides the service's, to play a fault.
  Sandbox::Server Server;

  const OperationsService Operations{Server};
  const Sandbox::Cdn Cdn;
};

}  // namespace Tavimor::Sandbox
