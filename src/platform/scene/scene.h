#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/subscription.h"
#include "platform/scene/component.h"

namespace Tavimor {

class Template;

/// The runtime's one tree of nodes. It runs the components' hooks, in the order of their creation, and replaces its
/// content when a scene is loaded. Main thread only, but for `Post`.
class Scene {
 public:
  static Scene& Instance();

  Scene();
  ~Scene();

  /// Destroys every top-level node that is not kept across scenes and puts the nodes of "scenes/<name>.json" in their
  /// place. A scene that is missing or malformed throws, and leaves the present one as it is.
  void Load(std::string_view name);
  /// Loads the scene at that place in the list "scenes.json".
  void Load(int index);
  /// Loads a scene that comes from elsewhere than the package.
  void Load(const Template& content);
  /// Of the scene loaded last; empty before the first.
  const std::string& Name() const { return name_; }

  std::vector<Ref<Node>> TopLevel() const { return top_->Children(); }
  /// The node at a path from the top level, active or not.
  Ref<Node> Find(std::string_view path) const;
  template <typename T>
  std::vector<Ref<T>> All(Search search = Search::ActiveOnly) const {
    return top_->AllBelow<T>(search);
  }
  template <typename T>
  Ref<T> First(Search search = Search::ActiveOnly) const {
    return top_->FirstBelow<T>(search);
  }

  /// From any thread: queues a named message for the node at `path`, which gets it on the main thread. A message that
  /// nobody accepts is logged, without its argument.
  static void Post(std::string path, std::string message, std::string argument = {});

 private:
  friend class Component;
  friend class Node;

  template <typename Hook>
  void ForEachRunning(const Hook& hook);
  void RunStep(void (Component::*hook)());
  void HoldUntilFrameEnds(std::shared_ptr<Node> node) { destroyed_.push_back(std::move(node)); }
  void ReleaseDestroyed();
  void Quit();

  std::string name_;
  Ref<Node> top_;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::shared_ptr<Node>> destroyed_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace Tavimor
