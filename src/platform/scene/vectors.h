#pragma once

#include <glm/fwd.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tavimor {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

/// Each channel runs from 0 to 1.
struct Color {
  float R = 1, G = 1, B = 1, A = 1;

  bool operator==(const Color&) const = default;
};

}  // namespace Tavimor
