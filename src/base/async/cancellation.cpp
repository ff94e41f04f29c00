/*
 * Implements a flag that fires once, with callbacks, in a state that sources and tokens share.
 * `Cancel` sets the flag and then drains the callbacks, while `OnCancelled` tests it under the
 * same lock, so a callback is either stored in time for the drain or run at once. Parents and
 * timers reach the state through weak references and do not keep it alive.
 */
#include "base/async/cancellation.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "base/async/scheduler.h"
#include "base/error.h"

namespace Tavimor {

// Callbacks and timers are moved out before they are called or destroyed, so that neither happens under the lock.
struct Detail::CancellationState {
  void Cancel() {
    std::unique_lock lock(mutex);
    // A second caller returns here at once, perhaps while the first is still running callbacks.
    if (cancelled.exchange(true)) return;
    while (!callbacks.empty()) {  // one at a time, since each may unsubscribe later ones
      auto next = callbacks.extract(callbacks.begin());
      lock.unlock();
      RunGuarded(next.mapped());
      next = {};
      lock.lock();
    }
  }

  void Remove(uint64_t id) {
    std::unique_lock lock(mutex);
    // Finds nothing if `Cancel` has already taken the callback out.
    const auto removed = callbacks.extract(id);
    // `removed` is destroyed before `lock` would be, so the mutex has to be released by hand
    // first.
    lock.unlock();
  }

  std::atomic<bool> cancelled = false;
  std::mutex mutex;
  uint64_t next_id = 0;
  // Ids only grow, so callbacks run in the order in which they were added.
  std::map<uint64_t, std::function<void()>> callbacks;
  Subscription timer;
  Subscription parent_links[2];
};

namespace {

Job CancelIfAlive(std::weak_ptr<Detail::CancellationState> weak_state) {
  return [weak_state = std::move(weak_state)] {
    if (const auto state = weak_state.lock()) state->Cancel();
  };
}

}  // namespace

bool CancellationToken::IsCancelled() const { return state_ && state_->cancelled; }

void CancellationToken::ThrowIfCancelled() const {
  if (IsCancelled()) throw CancelledError();
}

Subscription CancellationToken::OnCancelled(std::function<void()> callback) const {
  if (!state_) return {};
  std::unique_lock lock(state_->mutex);
  if (state_->cancelled) {
    lock.unlock();
    RunGuarded(callback);
    return {};
  }
  const uint64_t id = state_->next_id++;
  state_->callbacks.emplace(id, std::move(callback));
  return Subscription([state = state_, id] { state->Remove(id); });
}

CancellationSource::CancellationSource() : state_(std::make_shared<Detail::CancellationState>()) {}

CancellationSource::CancellationSource(const CancellationToken& parent, const CancellationToken& other_parent)
    : CancellationSource() {
  // If the parent has already fired, this cancels the new state on the spot.
  state_->parent_links[0] = parent.OnCancelled(CancelIfAlive(state_));
  state_->parent_links[1] = other_parent.OnCancelled(CancelIfAlive(state_));
}

void CancellationSource::Cancel() const {
  const auto state = state_;  // a callback may destroy this source
  state->Cancel();
}

void CancellationSource::CancelAfter(Duration delay) const {
  Scheduler& scheduler = Scheduler::Current();
  Subscription timer =
      scheduler.StartTimer(delay, [&scheduler, cancel = CancelIfAlive(state_)] { scheduler.PostToPool(cancel); });
  const std::lock_guard lock(state_->mutex);
  // The earlier timer ends up in the local variable, which outlives the lock guard, so it is ended
  // after the mutex is released.
  std::swap(state_->timer, timer);
}

}  // namespace Tavimor
