/*
 * Computes a polygon's box in the world and declares the fields of each collider shape.
 */
#include "platform/scene/colliders.h"

#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/scene/fields.h"

namespace Tavimor {

Bounds PolygonCollider2D::WorldBounds() const {
  // Without points the corners below would stay infinite, and the centre would not be a number.
  if (Points.empty()) return {.Center = Owner().WorldPosition()};
  const glm::mat4 to_world = Owner().LocalToWorld();
  Vec3 lowest(std::numeric_limits<float>::infinity());
  // The corners start inverted, so the first point sets both. World x of -1 and 3 gives centre 1
  // and extent 2.
  Vec3 highest = -lowest;
  for (const Vec2 point : Points) {
    const Vec3 placed = to_world * glm::vec4(point, 0, 1);
    lowest = glm::min(lowest, placed);
    highest = glm::max(highest, placed);
  }
  return {.Center = (lowest + highest) / 2.0F, .Extents = (highest - lowest) / 2.0F};
}

void PolygonCollider2D::DeclareFields(Fields& fields) { fields.Add("points", Points); }

void CircleCollider2D::DeclareFields(Fields& fields) { fields.Add("radius", Radius); }

void EdgeCollider2D::DeclareFields(Fields& fields) { fields.Add("points", Points); }

}  // namespace Tavimor
