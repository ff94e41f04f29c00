#pragma once

#include <memory>

#include "backend/account_service.h"
#include "payments/mail/models.h"

namespace Tavimor::Sandbox {

/// The mail back-end, in memory: `const MailboxService mail(server, accounts);` answers "/Mail/...". A mail's
/// attachments can be accepted once, and a mail that is tagged `DeleteNever` cannot be deleted.
///
/// Copies share the mails, which live as long as the server or any copy. Usable from any thread.
class MailboxService {
 public:
  MailboxService(Server& server, AccountService accounts);

  /// Puts a mail into the user's mailbox under a new id, which it gives.
  Guid Send(int64_t userId, MailService::V1::ApiMailBoxResponse mail) const;

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace Tavimor::Sandbox
