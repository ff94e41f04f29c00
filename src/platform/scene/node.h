#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/vectors.h"

namespace Tavimor {

class Component;
class Scene;

/// Whether a search enters nodes that are switched off.
enum class Search { ActiveOnly, IncludeInactive };

/// What stays the same when a node gets a new parent.
enum class Keep { LocalPlacement, WorldPlacement };

/// A named place in the scene's tree, which carries components. Main thread only.
///
/// A path is names joined by "/", in which ".." is the parent; the empty path and "." are the node itself. `Find`
/// answers an empty reference where `Require` throws `MissingError`; both see inactive nodes.
class Node final : public std::enable_shared_from_this<Node> {
 public:
  /// A new, active node: the last child of `parent`, or of the scene's top level.
  static Ref<Node> Create(std::string name = {}, const Ref<Node>& parent = {});

  /// A copy of this node and all below it, with the components' stored fields. References among the copied nodes
  /// lead to the copies.
  Ref<Node> Clone(const Ref<Node>& parent = {}) const;

  /// Detaches and marks this node and all below it at once, and runs their hooks. Plain pointers to them stay good
  /// until the frame ends, so a handler may destroy its own window. A second call does nothing.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  /// Spares this node when another scene is loaded, for as long as it stands at the top level.
  void KeepAcrossScenes() { kept_ = true; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The path from the top level.
  std::string Path() const;

  /// Empty at the top level.
  Ref<Node> Parent() const;
  /// Makes this the last child of `parent`, or of the top level.
  void SetParent(const Ref<Node>& parent, Keep keep = Keep::LocalPlacement);
  /// A snapshot in drawing order: later children cover earlier ones.
  std::vector<Ref<Node>> Children() const { return children_; }
  size_t SiblingIndex() const;
  /// An index past the end means the last place.
  void SetSiblingIndex(size_t index);

  /// This node's own switch.
  bool IsActive() const { return active_; }
  /// Whether it lives, and it and every node above it are switched on.
  bool IsActiveInTree() const;
  void SetActive(bool active);

  Ref<Node> Find(std::string_view path) const;
  Ref<Node> Require(std::string_view path) const;

  /// The first `T` on the node at `path`.
  template <typename T>
  Ref<T> Find(std::string_view path = {}) const {
    if (const auto node = Find(path).Shared()) {
      for (const auto& component : node->components_) {
        if (Ref<T> found = component.template As<T>(); found.Shared()) return found;
      }
    }
    return {};
  }
  template <typename T>
  Ref<T> Require(std::string_view path = {}) const {
    const Ref<Node> node = Require(path);
    Ref<T> found = node->Find<T>();
    if (!found.Shared()) node->ThrowMissing(typeid(T));
    return found;
  }

  /// Every `T` on this node or below it, each parent before its children.
  template <typename T>
  std::vector<Ref<T>> AllBelow(Search search = Search::ActiveOnly) const {
    std::vector<Ref<T>> all;
    for (const auto& component : ComponentsBelow(search)) {
      if (Ref<T> found = component.template As<T>()) all.push_back(std::move(found));
    }
    return all;
  }
  template <typename T>
  Ref<T> FirstBelow(Search search = Search::ActiveOnly) const {
    const auto all = AllBelow<T>(search);
    return all.empty() ? Ref<T>() : all.front();
  }

  /// A snapshot, in the order of adding.
  std::vector<Ref<Component>> Components() const { return components_; }

  /// Adds a new `T`. Its `OnCreate`, and on an active node its `OnEnable`, have run when this returns.
  template <typename T, typename... Args>
  Ref<T> Add(Args&&... args) {
    Ref<T> component = T::template Make<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }
  template <typename T>
  Ref<T> FindOrAdd() {
    const Ref<T> found = Find<T>();
    return found ? found : Add<T>();
  }
  /// `Add` for a component that the registry made.
  void Attach(const Ref<Component>& component);

  /// Hands a named message to each component here that accepts it, and tells whether one did. An exception in a
  /// handler is logged and goes no further.
  bool Send(std::string_view message, const std::string& argument = {});

  /// The placement relative to the parent. `Rotation` is in degrees, applied about Z, then X, then Y.
  Vec3 Position{0};
  Vec3 Rotation{0};
  Vec3 Scale{1};

  glm::mat4 LocalToWorld() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  glm::quat WorldRotation() const;
  void SetWorldRotation(const glm::quat& rotation);

 private:
  friend class Component;
  friend class Scene;
  friend class TreeBuilder;

  explicit Node(Scene& scene) : scene_(&scene) {}

  /// A node that belongs to no tree yet, and so is not active.
  static Ref<Node> MakeLoose(Scene& scene, std::string name);
  void Link(Node& parent);
  void Unlink();
  void Mount(const Ref<Component>& component);
  void CreateComponents();
  void SyncComponents();
  void MarkDestroyed();
  void Dismantle();
  Node& ParentOrTop(const Ref<Node>& parent) const;
  std::vector<Ref<Component>> ComponentsBelow(Search search) const;
  Vec3 WorldScale() const;
  [[noreturn]] void ThrowMissing(const std::type_info& component) const;

  Scene* scene_;
  Node* parent_ = nullptr;
  std::string name_;
  std::vector<Ref<Node>> children_;
  std::vector<Ref<Component>> components_;
  bool active_ = true;
  bool top_ = false;  // the scene's own node, whose children are the top level
  bool kept_ = false;
  bool destroyed_ = false;
};

}  // namespace Tavimor
