#include "platform/scene/tree_builder.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/files.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"

namespace Tavimor {
namespace {

/// Runs `step`, and says where in `source` it failed.
template <typename Step>
void Locate(const Template& source, const Node& node, std::string_view key, const Step& step) {
  try {
    step();
  } catch (const TemplateError&) {
    throw;
  } catch (const Error& error) {
    throw TemplateError(fmt::format("In \"{}\", at \"{}\", {}: {}", source.Name(), node.Path(), key, error.what()),
                        std::current_exception());
  }
}

}  // namespace

std::optional<std::string> ReadPackagedJson(std::string_view folder, std::string_view name) {
  const Folders& folders = Runtime::Current().Folders();
  for (const std::filesystem::path& package : {folders.Package, folders.Assets}) {
    const std::filesystem::path file = package / folder / fmt::format("{}.json", name);
    if (IsInsideFolder(file, package / folder) && FileExists(file)) return ReadFileText(file);
  }
  return std::nullopt;
}

TreeBuilder::TreeBuilder(std::string root_name) : root_(Node::MakeLoose(Scene::Instance(), std::move(root_name))) {}

TreeBuilder::~TreeBuilder() {
  if (root_) root_->Destroy();
}

Ref<Node> TreeBuilder::Enter(const Ref<Node>& parent) {
  root_->Link(root_->ParentOrTop(parent));
  const Ref<Node> root = std::exchange(root_, {});
  root->CreateComponents();
  root->SyncComponents();
  return root;
}

Ref<Node> TreeBuilder::Instantiate(const Template& source, const Ref<Node>& parent) {
  TreeBuilder builder(source.Name().substr(source.Name().rfind('/') + 1));
  builder.Build(source);
  return builder.Enter(parent);
}

void TreeBuilder::InstantiateScene(const Template& source, const std::function<void()>& make_room) {
  TreeBuilder builder(source.Name());
  builder.Build(source);
  if (!builder.root_->components_.empty()) {
    throw TemplateError(fmt::format("In \"{}\": the top of a scene holds nodes only.", source.Name()));
  }
  make_room();
  const auto nodes = builder.root_->Children();
  for (const auto& node : nodes) node->Link(node->ParentOrTop({}));
  for (const auto& node : nodes) node->CreateComponents();
  for (const auto& node : nodes) node->SyncComponents();
}

void TreeBuilder::Build(const Template& source) {
  Use(source, root_);
  for (const PendingFields& pending : pending_) {
    Component& target = *pending.Target;
    Locate(pending.Source, target.Owner(), ShortTypeName(typeid(target)),
           [&] { Fields::Of(target).ReadFrom(*pending.Values, pending.Origin); });
  }
}

void TreeBuilder::Use(const Template& source, const Ref<Node>& node) {
  if (!source) throw MissingError("The template is not set.");
  if (std::ranges::count(in_use_, source.Name()) > 0) {
    throw FormatError(fmt::format("\"{}\" uses itself.", source.Name()));
  }
  in_use_.push_back(source.Name());
  Describe(source, *source.content_, {.Here = node, .Root = node});
  in_use_.pop_back();
}

void TreeBuilder::Describe(const Template& source, const Json::Value& json, const PathOrigin& origin) {
  // The template in use is what the other members change, wherever it is named.
  if (const Json::Value* used = json.Find("use")) {
    Locate(source, *origin.Here, "use", [&] { Use(Template::Require(used->AsString()), origin.Here); });
  }
  for (const auto& [key, value] : json.AsObject()) {
    if (key != "use") Locate(source, *origin.Here, key, [&] { DescribeMember(source, key, value, origin); });
  }
}

void TreeBuilder::DescribeMember(const Template& source, const std::string& key, const Json::Value& value,
                                 const PathOrigin& origin) {
  Node& node = *origin.Here;
  const auto read = [&](auto& member) { Fields().Add("value", member).ReadFrom(value, origin); };
  if (key.starts_with('/')) return Describe(source, value, {FindOrAddNode(node, key), origin.Root});
  if (key == "name") return read(node.name_);
  if (key == "active") return read(node.active_);
  if (key == "keep") return read(node.kept_);
  if (key == "position") return read(node.Position);
  if (key == "rotation") return read(node.Rotation);
  if (key == "scale") return read(node.Scale);
  pending_.push_back({source, &value, FindOrAddComponent(node, key), origin});
}

Ref<Node> TreeBuilder::FindOrAddNode(Ref<Node> node, std::string_view path) {
  while (!path.empty()) {
    path.remove_prefix(1);
    const std::string_view name = path.substr(0, path.find('/'));
    path.remove_prefix(name.size());
    if (name.empty() || name == "." || name == "..") throw FormatError("A child needs a name.");
    Ref<Node> child = node->Find(name);
    if (!child) {
      child = Node::MakeLoose(*node->scene_, std::string(name));
      child->Link(*node);
    }
    node = child;
  }
  return node;
}

Ref<Component> TreeBuilder::FindOrAddComponent(Node& node, const std::string& name) {
  Ref<Component> made = ComponentRegistry::Instance().Make(name);
  if (!made) throw MissingError("No component is registered under this name.");
  const auto type_of = [](const Component& component) -> const std::type_info& { return typeid(component); };
  for (const auto& present : node.components_) {
    if (type_of(*present) == type_of(*made)) return present;
  }
  node.Mount(made);
  return made;
}

Ref<Node> TreeBuilder::Clone(const Node& original, const Ref<Node>& parent) {
  if (original.destroyed_) throw MissingError(fmt::format("\"{}\" is destroyed and has no copy.", original.name_));
  TreeBuilder builder(original.name_);
  Copies copies;
  CopyTree(original, builder.root_, copies);
  for (const auto& component : original.ComponentsBelow(Search::IncludeInactive)) {
    Fields::Of(*copies.Of(component)).CopyFrom(Fields::Of(*component), copies);
  }
  return builder.Enter(parent);
}

void TreeBuilder::CopyTree(const Node& original, const Ref<Node>& copy, Copies& copies) {
  copies.Add(original, copy);
  copy->active_ = original.active_;
  copy->Position = original.Position;
  copy->Rotation = original.Rotation;
  copy->Scale = original.Scale;
  for (const auto& component : original.components_) {
    if (!component->make_another_) {
      throw InvalidOperationError(fmt::format("A component of \"{}\" needs arguments to be made.", original.Path()));
    }
    const Ref<Component> twin = component->make_another_();
    twin->enabled_ = component->enabled_;
    copy->Mount(twin);
    copies.Add(*component, twin);
  }
  for (const auto& child : original.children_) {
    const Ref<Node> twin = Node::MakeLoose(*copy->scene_, child->name_);
    twin->Link(*copy);
    CopyTree(*child, twin, copies);
  }
}

}  // namespace Tavimor
