#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/fields.h"

namespace Tavimor {

/// The text of "<folder><name>.json" in the app's package or else among the library's assets. Nothing if it is in
/// neither, or if the name leads out of the folder.
std::optional<std::string> ReadPackagedJson(std::string_view folder, std::string_view name);

/// Builds trees for templates, scenes and clones. A tree is put together outside the scene and enters it whole, so no
/// hook sees half of one and a failure leaves nothing behind.
class TreeBuilder {
 public:
  static Ref<Node> Clone(const Node& original, const Ref<Node>& parent);
  static Ref<Node> Instantiate(const Template& source, const Ref<Node>& parent);
  /// Builds `source`, runs `make_room`, and moves the children of the root to the top level.
  static void InstantiateScene(const Template& source, const std::function<void()>& make_room);

 private:
  /// Fields are read last, because they may refer to nodes further down the file.
  struct PendingFields {
    Template Source;
    const Json::Value* Values;
    Ref<Component> Target;
    PathOrigin Origin;
  };

  explicit TreeBuilder(std::string root_name);
  ~TreeBuilder();

  void Build(const Template& source);
  void Describe(const Template& source, const Json::Value& json, const PathOrigin& origin);
  void DescribeMember(const Template& source, const std::string& key, const Json::Value& value,
                      const PathOrigin& origin);
  void Use(const Template& source, const Ref<Node>& node);
  static Ref<Node> FindOrAddNode(Ref<Node> node, std::string_view path);
  static Ref<Component> FindOrAddComponent(Node& node, const std::string& name);
  static void CopyTree(const Node& original, const Ref<Node>& copy, Copies& copies);
  Ref<Node> Enter(const Ref<Node>& parent);

  Ref<Node> root_;  // destroyed with the builder, unless it entered the scene
  std::vector<PendingFields> pending_;
  std::vector<std::string> in_use_;
};

}  // namespace Tavimor
