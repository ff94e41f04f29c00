#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "accounts/sdk/common.h"
#include "base/subscription.h"

namespace Tavimor::Services::Accounts::Utils {

/// A host's way to its threads.
class IMainThreadRunner {
 public:
  virtual ~IMainThreadRunner() = default;

  virtual void RunOnMainThread(Action action, float delayTime) = 0;
  virtual void RunAsyncThread(Action action) = 0;
};

/// The process's bus of events that are named by an enum member. Only the member's number counts, so members of two
/// enums may meet. All listeners of one event take the same arguments, and a broadcast must match them. Any thread may
/// use it.
///
///     closed_ = EventSystem::Listen<std::string>(NewUIEventEnum::OpenLoginView, [](const std::string& account) {});
///     EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, account);
class EventSystem {
 public:
  class ListenerException : public Error {
   public:
    using Error::Error;
  };
  class BroadcastException : public Error {
   public:
    using Error::Error;
  };
  class NoMainThreadRunnerException : public Error {
   public:
    using Error::Error;
  };

  struct Key {
    template <typename E>
      requires std::is_enum_v<E>
    Key(E event) : Number(static_cast<uint32_t>(event)) {}

    uint32_t Number;
  };

  /// A handler with an identity, which its copies share: that is how `RemoveListener` knows it.
  template <typename... Args>
  class Listener {
   public:
    using Handler = std::function<void(const Args&...)>;

    explicit Listener(Handler handler) : handler_(std::make_shared<Handler>(std::move(handler))) {}

   private:
    friend class EventSystem;
    std::shared_ptr<const Handler> handler_;
  };

  /// Both throw `ListenerException` if the event's listeners take other arguments; removing also if it has none.
  template <typename... Args>
  static void AddListener(Key event, const Listener<Args...>& listener) {
    Add(event, typeid(void(Args...)), listener.handler_).Detach();
  }
  template <typename... Args>
  static void RemoveListener(Key event, const Listener<Args...>& listener) {
    Remove(event, typeid(void(Args...)), listener.handler_);
  }

  /// Adds a listener until the subscription ends.
  template <typename... Args>
  static Subscription Listen(Key event, std::type_identity_t<typename Listener<Args...>::Handler> handler) {
    return Add(event, typeid(void(Args...)), Listener<Args...>(std::move(handler)).handler_);
  }

  /// Calls the listeners now, in the order of adding, but for those that are removed meanwhile. Their exceptions reach
  /// the caller. A text is passed as a `std::string`.
  template <typename... Args>
  static void Broadcast(Key event, Args... args) {
    Send(event, typeid(void(Args...)), CallWith(std::move(args)...), false);
  }
  /// Hands the listeners of this moment to the main-thread runner.
  template <typename... Args>
  static void BroadcastOnMainThread(Key event, Args... args) {
    Send(event, typeid(void(Args...)), CallWith(std::move(args)...), true);
  }

  static std::shared_ptr<IMainThreadRunner> mainThreadRunner();
  static void SetMainThreadRunner(std::shared_ptr<IMainThreadRunner> runner);

 private:
  class Table;
  using AnyHandler = std::shared_ptr<const void>;
  using Call = std::function<void(const AnyHandler&)>;

  template <typename... Args>
  static Call CallWith(Args... args) {
    using Handler = typename Listener<Args...>::Handler;
    return [args...](const AnyHandler& handler) { (*static_cast<const Handler*>(handler.get()))(args...); };
  }

  static Subscription Add(Key event, const std::type_info& signature, const AnyHandler& handler);
  static void Remove(Key event, const std::type_info& signature, const AnyHandler& handler);
  static void Send(Key event, const std::type_info& signature, const Call& call, bool onMainThread);
};

}  // namespace Tavimor::Services::Accounts::Utils
