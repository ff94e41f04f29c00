/*
 * Takes a component from creation to destruction, calling its hooks and firing its tokens. `Begin`
 * registers and creates it, `Sync` compares `IsLive` with the last hook run and calls the one that
 * is due, and `Finish` ends it for good. Token sources are made when first asked for.
 */
#include "platform/scene/component.h"

#include "base/async/scheduler.h"
#include "platform/runtime/frame_waits.h"
#include "platform/scene/scene.h"

namespace Tavimor {
namespace {

CancellationToken TokenOf(std::optional<CancellationSource>& source, bool lasts) {
  // Asked for too late, the token has already fired, so whatever is given it is cancelled from the
  // start.
  if (!lasts) {
    CancellationSource over;
    over.Cancel();
    return over.Token();
  }
  if (!source) source.emplace();
  return source->Token();
}

void Fire(std::optional<CancellationSource>& source) {
  if (auto fired = std::exchange(source, std::nullopt)) fired->Cancel();
}

Task<> CallWhenDone(Task<> wait, std::function<void()> action) {
  co_await wait;
  action();
}

Task<> Pause(double seconds, CancellationToken token) { co_await WaitSeconds(seconds, token); }

}  // namespace

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Sync();
}

bool Component::IsLive() const { return enabled_ && !finished_ && owner_ && owner_->IsActiveInTree(); }

void Component::Remove() {
  if (IsDestroyed()) return;
  // Keeps this object alive once the node's list lets go of it.
  const Ref<Component> self = *this;
  std::erase(Owner().components_, self);
  Finish();
  Release();
}

CancellationToken Component::WhileActive() { return TokenOf(while_active_, IsLive()); }

CancellationToken Component::WhileAlive() { return TokenOf(while_alive_, !IsDestroyed()); }

Routine Component::CallAfter(double seconds, std::function<void()> action) {
  Routine wait(WhileAlive(), [seconds](CancellationToken token) { return Pause(seconds, std::move(token)); });
  CallWhenDone(wait.Done(), std::move(action));
  return wait;
}

bool Component::Receive(std::string_view message, const std::string& argument) {
  const auto handler = handlers_.find(message);
  if (handler == handlers_.end()) return false;
  handler->second(argument);
  return true;
}

void Component::Begin() {
  if (IsDestroyed() || std::exchange(created_, true)) return;
  owner_->scene_->components_.push_back(shared_from_this());
  RunGuarded([this] { OnCreate(); });
}

void Component::Sync() {
  if (!IsLive()) Fire(while_active_);
  if (!created_ || running_ == IsLive()) return;
  // Flipped before the hook: if `OnEnable` calls `SetEnabled(false)`, the nested `Sync` sees
  // `running_` set and runs `OnDisable` at once.
  running_ = !running_;
  RunGuarded([this] { running_ ? OnEnable() : OnDisable(); });
}

void Component::Finish() {
  // Set first because it makes `IsLive` false: `Sync` then cancels `WhileActive` and runs
  // `OnDisable` if it is due, ahead of `OnDestroy`.
  if (std::exchange(finished_, true)) return;
  Sync();
  Fire(while_alive_);
  if (created_) RunGuarded([this] { OnDestroy(); });
}

}  // namespace Tavimor
