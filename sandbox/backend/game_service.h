#pragma once

#include <memory>

#include "backend/mailbox_service.h"
#include "backend/pay_service.h"
#include "backend/push_service.h"

namespace Tavimor::Sandbox {

/// As much of the game server as the sample game asks for: "/PlayerData/Fetch" and "/Pay/NotifyPaidItems". The second
/// turns each claimed order into coins, once, and thanks for it with a mail that a push announces.
///
/// Its state lives as long as the server, which `push` must outlive.
class GameService {
 public:
  static constexpr int32_t kStartingCoins = 100;
  static constexpr int32_t kCoinsPerOrder = 60;

  GameService(Server& server, AccountService accounts, PayService pay, MailboxService mail, const PushService& push);

 private:
  class State;
};

}  // namespace Tavimor::Sandbox
