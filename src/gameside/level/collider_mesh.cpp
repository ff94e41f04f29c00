/*
 * Turns 2D colliders into flat meshes and puts them in the scene as nodes. CombineSpritesToMesh
 * passes the polygon colliders it finds to ShowAsMesh, which has CreateColliderMesh build the
 * geometry and then places the new node. The vertices stay in the collider's own coordinates, so
 * the node's rotation has to supply what they leave out.
 */
#include "gameside/level/collider_mesh.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/render/commands.h"

namespace Tavimor::GameSide {
namespace {

std::vector<Vec3> ToVector3Array(const std::vector<Vec2>& points) {
  std::vector<Vec3> vertices;
  vertices.reserve(points.size());
  for (const Vec2 point : points) vertices.emplace_back(point, 0);
  return vertices;
}

// A fan over n points has n - 2 triangles: four points give (0, 1, 2) and (0, 2, 3). Fewer than
// three points give none.
std::vector<int> TriangulatePolygon(size_t point_count) {
  std::vector<int> triangles;
  for (int i = 2; std::cmp_less(i, point_count); ++i) triangles.insert(triangles.end(), {0, i - 1, i});
  return triangles;
}

// The vertices run from 0 to 32 inclusive, and the last lands on the first, at the full turn.
Render::Mesh CircleMesh(float radius) {
  constexpr int kSegments = 32;
  constexpr float kFullTurn = 6.2831855F;
  Render::Mesh mesh{.Triangles = TriangulatePolygon(kSegments + 1)};
  mesh.Triangles.insert(mesh.Triangles.end(), {0, kSegments, 1});
  for (int k = 0; k <= kSegments; ++k) {
    const float angle = static_cast<float>(k) / kSegments * kFullTurn;
    mesh.Vertices.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
  }
  return mesh;
}

}  // namespace

Render::Mesh CreateColliderMesh(const Collider2D& collider) {
  Render::Mesh mesh;
  if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&collider)) {
    mesh = {.Vertices = ToVector3Array(polygon->Points), .Triangles = TriangulatePolygon(polygon->Points.size())};
  } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
    mesh = CircleMesh(circle->Radius);
  }
  mesh.RecalculateNormals();
  return mesh;
}

Vec2 ShowAsMesh(const PolygonCollider2D& collider, std::string name, const Ref<Node>& parent) {
  const Ref<Node> node = Node::Create(std::move(name));
  node->Add<Render::MeshHolder>()->Content = CreateColliderMesh(collider);
  node->Add<Render::MeshRenderer>()->SharedMaterial = std::make_shared<Render::Material>("Standard");
  node->SetParent(parent, Keep::WorldPlacement);
  const Vec3 center = collider.WorldBounds().Center;
  // Set after the parenting, so the placement is in world terms whatever the parent's own is.
  node->SetWorldPosition(center);
  node->SetWorldRotation(collider.Owner().WorldRotation());
  return center;
}

void CombineSpritesToMesh::OnEnable() {
  const Ref<Node> root = Node::Create("cldRootno_Mesh", Owner());
  for (const auto& collider : Owner().AllBelow<PolygonCollider2D>()) ct = ShowAsMesh(*collider, "clddd_Mesh", root);
}

}  // namespace Tavimor::GameSide
