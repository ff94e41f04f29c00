#include "base/event.h"

#include <mutex>

namespace Tavimor::Detail {

struct HandlerList::State {
  /// Replaces the list by an edited copy, and returns the old one so that no handler is destroyed under the lock.
  template <typename Edit>
  std::shared_ptr<const Slots> Replace(Edit edit) {
    const std::lock_guard lock(mutex);
    Slots edited = slots ? *slots : Slots();
    edit(edited);
    return std::exchange(slots, edited.empty() ? nullptr : std::make_shared<const Slots>(std::move(edited)));
  }

  std::mutex mutex;
  std::shared_ptr<const Slots> slots;
};

HandlerList::HandlerList() : state_(std::make_shared<State>()) {}

bool HandlerList::HasHandlers() const { return Snapshot() != nullptr; }

void HandlerList::Clear() {
  state_->Replace([](Slots& slots) {
    for (const auto& slot : slots) slot->removed = true;
    slots.clear();
  });
}

Subscription HandlerList::Insert(std::shared_ptr<Slot> slot) {
  state_->Replace([&](Slots& slots) { slots.push_back(slot); });
  return Subscription([weak_state = std::weak_ptr(state_), weak_slot = std::weak_ptr(slot)] {
    const auto ended = weak_slot.lock();
    if (!ended) return;
    ended->removed = true;
    if (const auto state = weak_state.lock()) state->Replace([&](Slots& slots) { std::erase(slots, ended); });
  });
}

std::shared_ptr<const HandlerList::Slots> HandlerList::Snapshot() const {
  const std::lock_guard lock(state_->mutex);
  return state_->slots;
}

}  // namespace Tavimor::Detail
