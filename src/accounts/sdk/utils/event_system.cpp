/*
 * Keeps one locked table per runtime that maps an event's number to the argument signature and the
 * handlers of its listeners. The typed templates reduce every call to a `type_info` and an untyped
 * handler pointer, so the signature checks here are what make the cast back in `CallWith` valid.
 * Sending works on a copy of the entry, taken under the lock, and runs the handlers after the lock
 * is released.
 */
#include "accounts/sdk/utils/event_system.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <fmt/core.h>

#include "core/libs/injection.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Accounts::Utils {

class EventSystem::Table : public std::enable_shared_from_this<Table> {
 public:
  /// Never without handlers while it is in the table.
  struct Entry {
    const std::type_info* Signature;
    std::vector<AnyHandler> Handlers;
  };

  static Table& Instance() { return Runtime::Current().Get<Table>(); }

  void Add(uint32_t key, const std::type_info& signature, const AnyHandler& handler) {
    const std::lock_guard lock(mutex_);
    // The first listener fixes the signature. A mismatch can only meet an entry that was already
    // there, so the throw leaves no entry without handlers behind.
    Entry& entry = mEventTable.try_emplace(key, Entry{&signature}).first->second;
    if (*entry.Signature != signature) {
      throw ListenerException(
          fmt::format("Attempting to add listener with inconsistent signature for event type {0}. Current listeners "
                      "have type {1} and listener being added has type {2}",
                      key, FullTypeName(*entry.Signature), FullTypeName(signature)));
    }
    entry.Handlers.push_back(handler);
  }

  /// Takes out the last occurrence, if there is one.
  void Erase(uint32_t key, const AnyHandler& handler) {
    const std::lock_guard lock(mutex_);
    const auto entry = mEventTable.find(key);
    if (entry == mEventTable.end()) return;
    auto& handlers = entry->second.Handlers;
    const auto last = std::find(handlers.rbegin(), handlers.rend(), handler);
    // `std::next(last).base()` is the forward iterator to the element that `last` points at. With
    // handlers [a, b, a], erasing a removes index 2 and leaves [a, b].
    if (last != handlers.rend()) handlers.erase(std::next(last).base());
    // Dropping the empty entry also forgets its signature, so the next listener may bring other
    // argument types.
    if (handlers.empty()) mEventTable.erase(entry);
  }

  // Returns a copy, so that handlers can run without the mutex and may themselves add, remove or
  // broadcast. The copied pointers also keep the handler functions alive meanwhile.
  std::optional<Entry> Snapshot(uint32_t key) const {
    const std::lock_guard lock(mutex_);
    const auto entry = mEventTable.find(key);
    return entry == mEventTable.end() ? std::nullopt : std::optional(entry->second);
  }

  bool Holds(uint32_t key, const AnyHandler& handler) const {
    const auto entry = Snapshot(key);
    return entry && std::ranges::count(entry->Handlers, handler) > 0;
  }

  Core::Libs::AgentSlot<IMainThreadRunner> Runner;

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, Entry> mEventTable;
};

std::shared_ptr<IMainThreadRunner> EventSystem::mainThreadRunner() { return Table::Instance().Runner.Get(); }

void EventSystem::SetMainThreadRunner(std::shared_ptr<IMainThreadRunner> runner) {
  Table::Instance().Runner.Set(std::move(runner));
}

Subscription EventSystem::Add(Key event, const std::type_info& signature, const AnyHandler& handler) {
  Table& table = Table::Instance();
  table.Add(event.Number, signature, handler);
  // The weak pointer lets a subscription outlive the table, in which case ending it does nothing.
  // The captured handler pointer is the identity that `Erase` looks for.
  return Subscription([weak = table.weak_from_this(), event, handler] {
    if (const auto alive = weak.lock()) alive->Erase(event.Number, handler);
  });
}

void EventSystem::Remove(Key event, const std::type_info& signature, const AnyHandler& handler) {
  const auto entry = Table::Instance().Snapshot(event.Number);
  if (!entry) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener for type \"{0}\" but the event bus doesn't know about this event type.",
        event.Number));
  }
  if (*entry->Signature != signature) {
    throw ListenerException(
        fmt::format("Attempting to remove listener with inconsistent signature for event type {0}. Current listeners "
                    "have type {1} and listener being removed has type {2}",
                    event.Number, FullTypeName(*entry->Signature), FullTypeName(signature)));
  }
  // The lock was released after the snapshot, so another thread may have taken the handler out by
  // now; `Erase` accepts that silently. It does the same for a handler that was never added to
  // this event.
  Table::Instance().Erase(event.Number, handler);
}

void EventSystem::Send(Key event, const std::type_info& signature, const Call& call, bool onMainThread) {
  const Table& table = Table::Instance();
  const auto entry = table.Snapshot(event.Number);
  // Without listeners nothing is checked, so a main-thread broadcast needs a runner only once
  // somebody listens.
  if (!entry) return;
  if (*entry->Signature != signature) {
    throw BroadcastException(fmt::format(
        "Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.", event.Number));
  }
  if (onMainThread) {
    const auto runner = mainThreadRunner();
    if (!runner) throw NoMainThreadRunnerException("No main-thread runner is set.");
    // Handlers and arguments are captured by value because the runner may call this after `Send`
    // has returned.
    return runner->RunOnMainThread([handlers = entry->Handlers, call] { std::ranges::for_each(handlers, call); }, 0);
  }
  // Walks the snapshot but asks the live table before each call. If a removes b and adds c while
  // [a, b] is being served, b is skipped and c waits for the next broadcast.
  for (const AnyHandler& handler : entry->Handlers) {
    if (table.Holds(event.Number, handler)) call(handler);  // the object of a removed one may be gone
  }
}

}  // namespace Tavimor::Services::Accounts::Utils
