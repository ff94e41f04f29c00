/*
 * Computes mesh normals, declares the fields of scene components, and resets a video player when
 * its clip changes.
 */
#include "platform/render/scenery.h"

#include <glm/geometric.hpp>

#include "platform/scene/fields.h"

namespace Tavimor::Render {

void Mesh::RecalculateNormals() {
  Normals.assign(Vertices.size(), Vec3(0));
  // One or two indices left over at the end are ignored.
  for (size_t first = 0; first + 3 <= Triangles.size(); first += 3) {
    // `at` throws on a bad index before the unchecked writes to `Normals` below.
    const auto corner = [&](size_t index) { return Vertices.at(Triangles[first + index]); };
    // The cross product is twice the triangle's area long, which gives the weighting.
    const Vec3 weighted = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
    for (size_t index = first; index < first + 3; ++index) Normals[Triangles[index]] += weighted;
  }
  for (Vec3& normal : Normals) {
    // A vertex without triangles keeps a zero normal, which has no direction to normalize.
    if (glm::length(normal) > 0) normal = glm::normalize(normal);
  }
}

void Drawn::DeclareFields(Fields& fields) { fields.Add("layer", SortingLayer).Add("order", SortingOrder); }

void SpriteRenderer::DeclareFields(Fields& fields) { Drawn::DeclareFields(fields.Add("sprite", Sprite)); }

void Light::DeclareFields(Fields& fields) { fields.Add("intensity", Intensity); }

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  clip_ = std::move(clip);
  state_ = State::Idle;
}

}  // namespace Tavimor::Render
