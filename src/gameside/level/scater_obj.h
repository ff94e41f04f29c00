#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/template.h"

namespace Tavimor::GameSide {

/// Scatters decoration along the top edges of a level's platforms, anew each time it is enabled. Below its node it
/// expects the platforms' colliders under "Procedural Generation/Collider Root/Platform", and "Modification" for the
/// decoration. Main thread only.
class ScaterObj : public Component {
 public:
  std::vector<Template> scaterPrefab;
  std::vector<std::string> scaterSprits;
  /// For each collider.
  int scaterCount = 20;
  float sizeMin = 3;
  float sizeMax = 8;
  /// The largest jitter along the edge.
  float offsetX = 1;
  float zPos = kDepth;
  /// The centre of the last collider that was shown as a mesh.
  Vec2 ct{0};

  /// The placements, for a component that has been enabled. The first two replace the earlier decoration, and throw
  /// `InvalidOperationError` before they do if they have something to place and nothing to choose from.
  void ScaterObject();
  void ScaterSprite();
  void CreateMesh();

  void DeclareFields(Fields& fields) override;

 private:
  static constexpr float kDepth = 0.15F;

  void OnEnable() override;
  void FindTransform();
  void Scatter(size_t choices, float margin, const std::function<Ref<Node>(int choice, float size)>& make);

  Ref<Node> platTrans;
  Ref<Node> artRoot;
};

}  // namespace Tavimor::GameSide
