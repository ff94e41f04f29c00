#pragma once

#include <string>

#include "platform/render/scenery.h"
#include "platform/scene/colliders.h"

namespace Tavimor::GameSide {

/// A flat mesh in the collider's own coordinates: a fan from the first point of a polygon, or from a point on the rim
/// of a circle. Any other collider gives an empty one.
Render::Mesh CreateColliderMesh(const Collider2D& collider);

/// Adds a child to `parent` that shows the collider's mesh, turned as the collider is and placed at the centre of its
/// bounds. Returns that centre.
Vec2 ShowAsMesh(const PolygonCollider2D& collider, std::string name, const Ref<Node>& parent);

/// Shows the polygon colliders on and below its node as meshes, once more each time it is enabled. Main thread only.
class CombineSpritesToMesh : public Component {
 public:
  /// The centre of the last collider.
  Vec2 ct{0};

 private:
  void OnEnable() override;
};

}  // namespace Tavimor::GameSide
