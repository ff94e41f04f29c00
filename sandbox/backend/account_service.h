#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/server.h"
#include "base/event.h"

namespace Tavimor::Sandbox {

/// The account back-end, in memory: `const AccountService accounts(server);` answers "/UserAuth/..." and
/// "/UserProfile/...". It sends no mail and no SMS, and believes any channel: a credential names its player by its JSON
/// member "uid" or "identityToken", or else by its whole text.
///
/// Copies share the accounts, which live as long as the server or any copy. Usable from any thread.
class AccountService {
 public:
  explicit AccountService(Server& server);

  /// A password account, named by a phone number or an e-mail address, that is ready to sign in. Gives its id.
  int64_t AddAccount(const std::string& account, const std::string& password) const;

  /// The code that waits in the player's inbox; empty when there is none.
  std::string CodeSentTo(const std::string& account) const;
  /// Follows the link of a registration or reset mail. False when no such mail was sent.
  bool ConfirmMail(const std::string& email) const;

  /// For other services: the user whose live session the request's bearer token, or this token, names.
  std::optional<int64_t> UserOf(const Request& request) const;
  std::optional<int64_t> UserOfToken(const std::string& token) const;
  /// The id of the user's player in this game.
  static int64_t PlayerOf(int64_t userId);

  /// Both refuse the user's next sign-ins and renewals; a deletion until the player withdraws it.
  void Ban(int64_t userId, int64_t secondsLeft) const;
  void RequestDeletion(int64_t userId) const;

  // Both are raised on the server's threads before the client is answered. Their handlers must not call this service.
  /// With the phone number or e-mail address, and the code.
  Event<std::string, std::string>& CodeSent() const;
  /// With the user's id, and the token of the new session.
  Event<int64_t, std::string>& SessionOpened() const;

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace Tavimor::Sandbox
