/*
 * Keeps the tree of nodes and the components on them. A parent holds its children by `Ref`, while
 * a child points back with a plain pointer, so both sides must change together. Giving a node a
 * new parent or flipping its switch ends in `SyncComponents`, which lets the components below
 * react. World placement is not stored but worked out by walking up the parents at each call.
 */
#include "platform/scene/node.h"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <fmt/core.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "base/async/scheduler.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/tree_builder.h"

namespace Tavimor {
namespace {

glm::mat4 RotationMatrix(Vec3 degrees) {
  const Vec3 radians = glm::radians(degrees);
  return glm::eulerAngleYXZ(radians.y, radians.x, radians.z);
}

}  // namespace

Ref<Node> Node::MakeLoose(Scene& scene, std::string name) {
  Ref<Node> node(std::shared_ptr<Node>(new Node(scene)));
  node->name_ = std::move(name);
  return node;
}

Ref<Node> Node::Create(std::string name, const Ref<Node>& parent) {
  Ref<Node> node = MakeLoose(Scene::Instance(), std::move(name));
  node->Link(node->ParentOrTop(parent));
  return node;
}

Ref<Node> Node::Clone(const Ref<Node>& parent) const { return TreeBuilder::Clone(*this, parent); }

// Tests `Shared()` and not the reference itself: a reference to a destroyed node is false but not
// empty, and must throw here instead of quietly putting the node at the top level.
Node& Node::ParentOrTop(const Ref<Node>& parent) const {
  Node& chosen = parent.Shared() ? *parent : *scene_->top_;
  if (chosen.destroyed_) {
    throw InvalidOperationError(fmt::format("\"{}\" cannot go under the destroyed \"{}\".", name_, chosen.name_));
  }
  return chosen;
}

// `self` keeps the node alive when `Unlink` drops what may be the last reference. Unlinking first
// also moves a child of the same parent to the end instead of listing it twice.
void Node::Link(Node& parent) {
  const Ref<Node> self = *this;
  Unlink();
  parent_ = &parent;
  parent.children_.push_back(self);
}

void Node::Unlink() {
  if (Node* parent = std::exchange(parent_, nullptr)) std::erase(parent->children_, Ref<Node>(*this));
}

void Node::Destroy() {
  if (destroyed_) return;
  // Marking comes first: it hands the nodes to the scene to hold, since `Unlink` may drop the last
  // reference, and it makes a hook that calls `Destroy` again return at once.
  MarkDestroyed();
  Unlink();
  // Every hook runs before anything is taken apart, so that a hook still finds its children.
  for (const auto& component : ComponentsBelow(Search::IncludeInactive)) component->Finish();
  Dismantle();
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  scene_->HoldUntilFrameEnds(shared_from_this());
  for (const auto& child : children_) child->MarkDestroyed();
}

// Each list is emptied before its loop, so a call made from the loop cannot disturb the iteration.
// A child may be held from outside and outlive its parent, so its pointer up is cleared.
void Node::Dismantle() {
  for (const auto& component : std::exchange(components_, {})) component->Release();
  for (const auto& child : std::exchange(children_, {})) {
    child->parent_ = nullptr;
    child->Dismantle();
  }
}

std::string Node::Path() const { return parent_ && !parent_->top_ ? parent_->Path() + "/" + name_ : name_; }

Ref<Node> Node::Parent() const { return parent_ && !parent_->top_ ? Ref<Node>(*parent_) : Ref<Node>(); }

void Node::SetParent(const Ref<Node>& parent, Keep keep) {
  if (destroyed_) return;
  Node& target = ParentOrTop(parent);
  for (const Node* above = &target; above; above = above->parent_) {
    if (above == this) throw ArgumentError(fmt::format("\"{}\" cannot go below itself.", Path()));
  }
  // Read before `Link`, because these values depend on the old parent. A world scale of 2 under a
  // new parent of world scale 4 then becomes a `Scale` of 0.5.
  const Vec3 position = WorldPosition();
  const glm::quat rotation = WorldRotation();
  const Vec3 scale = WorldScale();
  Link(target);
  if (keep == Keep::WorldPlacement) {
    SetWorldPosition(position);
    SetWorldRotation(rotation);
    Scale = scale / target.WorldScale();
  }
  SyncComponents();
}

size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return std::ranges::find(siblings, this, [](const auto& node) { return &*node; }) - siblings.begin();
}

// The index counts places after the node is taken out: moving A to 1 in A, B, C gives B, A, C.
void Node::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  const Ref<Node> self = *this;
  auto& siblings = parent_->children_;
  std::erase(siblings, self);
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), self);
}

bool Node::IsActiveInTree() const { return active_ && !destroyed_ && (parent_ ? parent_->IsActiveInTree() : top_); }

void Node::SetActive(bool active) {
  if (std::exchange(active_, active) != active) SyncComponents();
}

void Node::SyncComponents() {
  for (const auto& component : ComponentsBelow(Search::IncludeInactive)) component->Sync();
}

Ref<Node> Node::Find(std::string_view path) const {
  Node* node = const_cast<Node*>(this);
  while (node && !path.empty()) {
    const std::string_view name = path.substr(0, path.find('/'));
    // For "a/b" this leaves "b". The last name has no slash after it, and the minimum keeps the
    // cut within the path.
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    if (name == "..") {
      node = node->Parent().Shared().get();
    } else if (name != ".") {
      const auto child = std::ranges::find_if(node->children_, [&](const auto& each) { return each->name_ == name; });
      node = child == node->children_.end() ? nullptr : &**child;
    }
  }
  return node ? Ref<Node>(*node) : Ref<Node>();
}

Ref<Node> Node::Require(std::string_view path) const {
  Ref<Node> node = Find(path);
  if (!node.Shared()) throw MissingError(fmt::format("There is no node \"{}\" under \"{}\".", path, Path()));
  return node;
}

void Node::ThrowMissing(const std::type_info& component) const {
  throw MissingError(fmt::format("There is no {} on \"{}\".", ShortTypeName(component), Path()));
}

// The starting node is taken even if it is switched off. In an `ActiveOnly` search an inactive
// child is skipped with its whole branch.
std::vector<Ref<Component>> Node::ComponentsBelow(Search search) const {
  std::vector<Ref<Component>> all;
  const auto collect = [&](const auto& self, const Node& node) -> void {
    all.insert(all.end(), node.components_.begin(), node.components_.end());
    for (const auto& child : node.children_) {
      if (child->active_ || search == Search::IncludeInactive) self(self, *child);
    }
  };
  collect(collect, *this);
  return all;
}

void Node::Mount(const Ref<Component>& component) {
  if (destroyed_) throw InvalidOperationError(fmt::format("\"{}\" is destroyed and takes no component.", name_));
  if (component->owner_.Shared()) throw InvalidOperationError("The component already belongs to a node.");
  component->owner_ = *this;
  components_.push_back(component);
}

void Node::Attach(const Ref<Component>& component) {
  Mount(component);
  component->Begin();
  component->Sync();
}

// Goes depth first, so the components below a node have begun before its own do.
void Node::CreateComponents() {
  for (const auto& child : Children()) child->CreateComponents();
  for (const auto& component : Components()) component->Begin();
}

bool Node::Send(std::string_view message, const std::string& argument) {
  bool accepted = false;
  for (const auto& component : Components()) {
    // An earlier handler may have destroyed a component that is still in the snapshot.
    if (!component || !component->Accepts(message)) continue;
    accepted = true;
    RunGuarded([&] { component->Receive(message, argument); });
  }
  return accepted;
}

glm::mat4 Node::LocalToWorld() const {
  const glm::mat4 above = parent_ ? parent_->LocalToWorld() : glm::mat4(1);
  return glm::scale(glm::translate(above, Position) * RotationMatrix(Rotation), Scale);
}

Vec3 Node::WorldPosition() const { return LocalToWorld()[3]; }

void Node::SetWorldPosition(Vec3 position) {
  Position = parent_ ? Vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(position, 1)) : position;
}

glm::quat Node::WorldRotation() const {
  const glm::quat own = glm::quat_cast(RotationMatrix(Rotation));
  return parent_ ? parent_->WorldRotation() * own : own;
}

void Node::SetWorldRotation(const glm::quat& rotation) {
  const glm::quat own = parent_ ? glm::inverse(parent_->WorldRotation()) * rotation : rotation;
  Vec3 radians;
  // Takes the angles apart in the order in which `RotationMatrix` combines them. They may differ
  // from angles set earlier and still mean the same rotation.
  glm::extractEulerAngleYXZ(glm::mat4_cast(own), radians.y, radians.x, radians.z);
  Rotation = glm::degrees(radians);
}

Vec3 Node::WorldScale() const { return parent_ ? parent_->WorldScale() * Scale : Scale; }

}  // namespace Tavimor
