#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace Tavimor {

/// An axis-aligned box in the world.
struct Bounds {
  Vec3 Center{0};
  /// Half its size.
  Vec3 Extents{0};
};

/// A flat shape on its node, in that node's coordinates. The library reads shapes and simulates nothing. Main thread
/// only.
class Collider2D : public Component {};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> Points;

  /// Without points, the node's position.
  Bounds WorldBounds() const;

  void DeclareFields(Fields& fields) override;
};

class CircleCollider2D : public Collider2D {
 public:
  float Radius = 0.5F;

  void DeclareFields(Fields& fields) override;
};

/// An open line.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> Points;

  void DeclareFields(Fields& fields) override;
};

}  // namespace Tavimor
