#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/type_name.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace Tavimor {

class Fields;

/// Behaviour on a node: derive from it and override hooks. An exception in a hook is logged and goes no further. Main
/// thread only.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// A `T` that is on no node yet. `Node::Add` is the usual way to get one.
  template <typename T, typename... Args>
  static Ref<T> Make(Args&&... args) {
    auto made = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::is_default_constructible_v<T>) {
      made->Component::make_another_ = []() -> Ref<Component> { return Make<T>(); };
    }
    return Ref<T>(std::move(made));
  }

  /// The node that carries this component, from `OnCreate` on and also after destruction.
  Node& Owner() const { return *owner_; }

  /// As on `Owner()`.
  Ref<Node> Find(std::string_view path) const { return Owner().Find(path); }
  Ref<Node> Require(std::string_view path) const { return Owner().Require(path); }
  template <typename T>
  Ref<T> Find(std::string_view path = {}) const {
    return Owner().Find<T>(path);
  }
  template <typename T>
  Ref<T> Require(std::string_view path = {}) const {
    return Owner().Require<T>(path);
  }

  /// This component's own switch.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Whether it lives and is enabled, on a node that is active in the tree.
  bool IsLive() const;

  /// Destroys this component alone. `Owner().Destroy()` takes the node with it.
  void Remove();
  bool IsDestroyed() const { return finished_ || (owner_.Shared() && owner_->IsDestroyed()); }

  /// Tokens that fire when this component next stops being live, and when it is destroyed.
  CancellationToken WhileActive();
  CancellationToken WhileAlive();

  /// Starts a member coroutine, whose last parameter is a token, until this component stops being live:
  /// `countdown_ = Run(&Panel::CountDown, 3)`.
  template <typename T, typename... Params, typename... Args>
  Routine Run(Task<> (T::*routine)(Params...), Args&&... args) {
    return {WhileActive(), [&](CancellationToken token) {
              return (static_cast<T*>(this)->*routine)(std::forward<Args>(args)..., std::move(token));
            }};
  }

  /// Calls `action` after `seconds` of scaled time, and no sooner than the next frame, unless this component is
  /// destroyed first. The routine no longer counts as running inside `action`.
  Routine CallAfter(double seconds, std::function<void()> action);

  bool Accepts(std::string_view message) const { return handlers_.contains(message); }
  /// Runs the handler of `message`, and tells whether there is one. Its exception reaches the caller.
  bool Receive(std::string_view message, const std::string& argument);

  /// Lists what templates set and clones copy: `fields.Add("label", label_).Add("seconds", seconds_)`.
  virtual void DeclareFields(Fields&) {}

 protected:
  /// Routes a named message to a method that takes its text, or nothing. Call it in the constructor:
  /// `Accept("recvDone", &Agent::recvDone)`. A later call for the same name replaces the earlier one.
  template <typename T, typename Method>
  void Accept(std::string message, Method T::* method) {
    handlers_[std::move(message)] = [self = static_cast<T*>(this), method](const std::string& argument) {
      if constexpr (std::is_invocable_v<Method T::*, T*>) {
        (void)(self->*method)();
      } else {
        (void)(self->*method)(argument);
      }
    };
  }

  /// Once, inside the call that adds it, also on an inactive node. In a template every stored field is set by then,
  /// and children come before their parents.
  virtual void OnCreate() {}
  /// Each time it becomes live.
  virtual void OnEnable() {}
  /// Once, before the first of the three hooks below.
  virtual void OnStart() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  /// After every component's `OnFrame`.
  virtual void OnLateFrame() {}
  /// The app gained or lost focus, or is about to quit. Like the three above, only while live.
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}
  /// Each time it stops being live, destruction included.
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Scene;
  friend class TreeBuilder;

  void Begin();
  /// Runs `OnEnable` or `OnDisable` if the last of them no longer matches `IsLive()`.
  void Sync();
  void Finish();
  /// Drops what may lead back here once the component is destroyed: a widget's handlers, which hold their window.
  virtual void Release() {}

  Ref<Node> owner_;
  Ref<Component> (*make_another_)() = nullptr;
  std::map<std::string, std::function<void(const std::string&)>, std::less<>> handlers_;
  std::optional<CancellationSource> while_active_;
  std::optional<CancellationSource> while_alive_;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace Tavimor
