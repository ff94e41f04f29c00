#pragma once

#include "backend/certificate.h"
#include "backend/game_service.h"
#include "backend/identity_service.h"
#include "backend/operations_service.h"
#include "backend/server.h"
#include "platform/runtime/build_settings.h"

namespace Tavimor::Sandbox {

/// All that the client talks to: the services, mounted on one HTTPS server on loopback, under certificates that are
/// made for this run; and the broker. Usable from any thread, but it must not outlive the one that made it.
class Backend {
 public:
  Backend();

  /// Makes `settings` lead to this back-end, and pin its root. No system trusts that root.
  void Connect(BuildSettings& settings) const;

  /// Plays an outage of the server and the broker. Accounts, orders and mail outlast it.
  void GoAway();
  void ComeBack();

  /// Before the server, whose threads use it.
  PushService Push;
  const Certificate Root = Certificate::Root("Sandbox Root");
  /// A route that is added here overrides the service's, to play a fault.
  Sandbox::Server Server;

  const OperationsService Operations{Server};
  const Sandbox::Cdn Cdn;
  const AccountService Accounts{Server};
  const IdentityService Identities{Server, Accounts};
  const PayService Pay{Server, Accounts};
  const MailboxService Mail{Server, Accounts};
  const GameService Game{Server, Accounts, Pay, Mail, Push};
};

}  // namespace Tavimor::Sandbox
