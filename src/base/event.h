#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/subscription.h"

namespace Tavimor {
namespace Detail {

/// The part of an event that does not depend on its signature: a copy-on-write list of handlers.
class HandlerList {
 public:
  HandlerList();
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  bool HasHandlers() const;

  /// Removes every handler.
  void Clear();

 protected:
  struct Slot {
    std::atomic<bool> removed = false;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

  Subscription Insert(std::shared_ptr<Slot> slot);

  /// Null when there are no handlers.
  std::shared_ptr<const Slots> Snapshot() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

template <typename Signature>
class Handlers : public HandlerList {
 public:
  using Handler = std::function<Signature>;

  /// Adds a handler until the subscription ends.
  Subscription Subscribe(Handler handler) {
    auto slot = std::make_shared<HandlerSlot>();
    slot->handler = std::move(handler);
    return Insert(std::move(slot));
  }

  /// Adds a handler for as long as the event lives, or until `Clear`.
  void Add(Handler handler) { Subscribe(std::move(handler)).Detach(); }

  /// Hands each handler to `call`, for a raiser that treats them one by one (to catch their errors, say).
  template <typename Call>
  void ForEach(Call&& call) const {
    const auto slots = Snapshot();  // a handler may destroy the event, so `this` is not used again
    if (!slots) return;
    for (const auto& slot : *slots) {
      if (!slot->removed) call(static_cast<const HandlerSlot&>(*slot).handler);
    }
  }

 private:
  struct HandlerSlot : Slot {
    Handler handler;
  };
};

}  // namespace Detail

/// A list of handlers, usable from any thread. `Raise` calls them on its own thread in the order of subscription, and
/// holds no lock meanwhile: a handler may subscribe, unsubscribe, raise, or destroy the event. One added during a raise
/// is first called by the next; one removed during a raise is no longer called. An exception ends the raise.
///
/// Ending a subscription does not wait for a call that another thread has begun, so a handler of an event that other
/// threads raise holds its object by `shared_ptr` or `weak_ptr`.
template <typename... Args>
class Event : public Detail::Handlers<void(const Args&...)> {
 public:
  void Raise(const Args&... args) const {
    this->ForEach([&](const auto& handler) { handler(args...); });
  }
};

/// An event whose handlers answer. All are called, and the last one's answer counts.
template <typename Answer, typename... Args>
class QueryEvent : public Detail::Handlers<Answer(const Args&...)> {
 public:
  /// Empty when there is no handler.
  std::optional<Answer> Raise(const Args&... args) const {
    std::optional<Answer> answer;
    this->ForEach([&](const auto& handler) { answer.emplace(handler(args...)); });
    return answer;
  }
};

}  // namespace Tavimor
