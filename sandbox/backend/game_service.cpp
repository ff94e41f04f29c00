/*
 * Serves the game's player data and turns paid orders into coins. Mount registers handlers that
 * share ownership of the State, which is how it survives the GameService constructor. A request is
 * first resolved to a user, and then its endpoint runs under one mutex that guards granted_.
 * Balances are not stored but computed from the number of granted orders.
 */
#include "backend/game_service.h"

#include <map>
#include <mutex>
#include <set>

#include "accounts/clients/error_codes.h"
#include "backend/json_endpoint.h"
#include "gameapi/models.h"

namespace Tavimor::Sandbox {

using namespace Marrowglen::Game::V1;

class GameService::State : public std::enable_shared_from_this<State> {
 public:
  State(AccountService accounts, PayService pay, MailboxService mail, const PushService& push)
      : accounts_(std::move(accounts)), pay_(std::move(pay)), mail_(std::move(mail)), push_(push) {}

  void Mount(Server& server) {
    Serve(server, "/PlayerData/Fetch", &State::Fetch);
    Serve(server, "/Pay/NotifyPaidItems", &State::NotifyPaidItems);
  }

 private:
  template <typename Answer>
  void Serve(Server& server, std::string path, Answer (State::*endpoint)(int64_t user)) {
    // shared_from_this needs an owner to exist already, so Mount is called on the finished shared
    // pointer and could not run inside State's constructor.
    server.On(std::move(path), [self = shared_from_this(), endpoint](const Request& request) {
      return AnswerJson<Json::Value>(request, {}, [&](const Json::Value&) {
        const std::optional<int64_t> user = self->accounts_.UserOf(request);
        // AnswerJson catches this and answers with the error body and status 401.
        if (!user) throw Refusal(Services::UserAuthService::LoginErrorKind::Unauthenticated, {}, 401);
        const std::lock_guard lock(self->mutex_);
        return (*self.*endpoint)(*user);
      });
    });
  }

  int32_t CoinsOf(int64_t user) {
    // Two granted orders give 100 + 60 * 2 = 220. The lookup adds an empty set for a new user, so
    // even this read needs the lock.
    return kStartingCoins + kCoinsPerOrder * static_cast<int32_t>(granted_[user].size());
  }

  ApiPlayerData Fetch(int64_t user) { return {.Currencies = Currencies{.FishCoin = CoinsOf(user)}}; }

  NotifyPaidItemsReply NotifyPaidItems(int64_t user) {
    NotifyPaidItemsReply reply;
    reply.Items.emplace();
    for (const PayService::Order& order : pay_.OrdersOf(user)) {
      // The order of the tests matters: an order that is not yet claimed is never inserted, so a
      // later call can still grant it. For a repeated order the insertion reports false, and it is
      // skipped.
      if (order.Status != Payment::V1::OrderStatus::Claimed || !granted_[user].insert(order.Id).second) continue;
      // The order is already in granted_ here, so the balance includes it: 160 after a user's
      // first.
      reply.Items->push_back(ItemNotifyPayload{kCoinsPerOrder, CoinsOf(user), "FishCoin"});
      // The mail comes first because the push carries its id.
      const Guid mail = mail_.Send(user, {.Title = "Thank you for buying " + order.Sku_name.value_or("")});
      push_.Push(user, "mailbox-attachments", mail.ToString());
    }
    return reply;
  }

  const AccountService accounts_;
  const PayService pay_;
  const MailboxService mail_;
  const PushService& push_;
  std::mutex mutex_;
  /// The orders that have become coins, by user.
  std::map<int64_t, std::set<int64_t>> granted_;
};

GameService::GameService(Server& server, AccountService accounts, PayService pay, MailboxService mail,
                         const PushService& push) {
  std::make_shared<State>(std::move(accounts), std::move(pay), std::move(mail), push)->Mount(server);
}

}  // namespace Tavimor::Sandbox
