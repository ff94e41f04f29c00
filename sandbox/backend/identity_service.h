#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "backend/account_service.h"

namespace Tavimor::Sandbox {

/// The identity-check back-end, in memory: `const IdentityService identities(server, accounts);` answers "/Idcheck/..."
/// for the users of `accounts`, which may be mounted on another server. It asks no registry: it believes any Vietnamese
/// form, and any Chinese number of 18 characters whose 7th to 14th are a date of birth.
///
/// Copies share their state, which lives as long as the server or any copy. Usable from any thread.
class IdentityService {
 public:
  /// Tells the day and the month that play and spending count for. It is called on the server's threads.
  using Now = std::function<std::chrono::system_clock::time_point()>;

  IdentityService(Server& server, AccountService accounts, Now now = std::chrono::system_clock::now);

  /// What the payment service, and the user's other devices, would report.
  void AddSpending(int64_t userId, float yuan) const;
  void AddPlayTime(int64_t userId, int64_t seconds) const;
  int64_t SecondsPlayedToday(int64_t userId) const;

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace Tavimor::Sandbox
