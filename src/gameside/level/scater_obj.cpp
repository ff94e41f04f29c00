/*
 * Places decoration along the tops of platform colliders. Enabling finds the two nodes it works
 * between and runs ScaterObject; ScaterSprite and CreateMesh rely on those same nodes.
 * ScaterObject and ScaterSprite differ in how an item is made and in the margin, and share
 * Scatter, which picks the place, size and choice and calls back for the item.
 */
#include "gameside/level/scater_obj.h"

#include <glm/gtc/quaternion.hpp>

#include "gameside/level/collider_mesh.h"
#include "platform/runtime/random_source.h"
#include "platform/scene/fields.h"

namespace Tavimor::GameSide {
namespace {

constexpr const char* kRootName = "Scater Root";

/// Unlike `std::clamp`, defined for bounds that cross, as they do on a narrow platform: the low one is tested first.
float Confine(float value, float low, float high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void ScaterObj::OnEnable() {
  // Resets the depth at each enabling, so a value stored with the component does not last past
  // this.
  zPos = kDepth;
  FindTransform();
  ScaterObject();
}

void ScaterObj::FindTransform() {
  platTrans = Require("Procedural Generation")->Require("Collider Root")->Require("Platform");
  artRoot = Require("Modification");
}

void ScaterObj::ScaterObject() {
  Scatter(scaterPrefab.size(), /*margin=*/0, [this](int choice, float size) {
    Ref<Node> item = scaterPrefab[choice].Instantiate(artRoot);
    item->SetWorldRotation(glm::identity<glm::quat>());
    item->Scale = Vec3(size);
    return item;
  });
}

void ScaterObj::ScaterSprite() {
  Scatter(scaterSprits.size(), /*margin=*/3.5F, [this](int choice, float size) {
    Ref<Node> item = Node::Create();
    const auto renderer = item->Add<Render::SpriteRenderer>();
    renderer->Sprite = scaterSprits[choice];
    renderer->SortingLayer = "Platform";
    renderer->SortingOrder = -1;
    item->Scale = Vec3(size);
    return item;
  });
}

void ScaterObj::Scatter(size_t choices, float margin, const std::function<Ref<Node>(int, float)>& make) {
  const auto colliders = platTrans->AllBelow<PolygonCollider2D>();
  if (choices == 0 && scaterCount > 0 && !colliders.empty())
    throw InvalidOperationError("There is nothing to scatter.");
  if (const Ref<Node> earlier = artRoot->Find(kRootName)) earlier->Destroy();
  const Ref<Node> root = Node::Create(kRootName, artRoot);

  RandomSource& random = RandomSource::Instance();
  for (const auto& collider : colliders) {
    const Bounds bounds = collider->WorldBounds();
    const float minX = bounds.Center.x - bounds.Extents.x;
    const float maxX = bounds.Center.x + bounds.Extents.x;
    for (int j = 0; j < scaterCount; ++j) {
      // With 20 items t runs from 0 to 0.95, so the right end is reached by jitter alone.
      const float t = static_cast<float>(j) / static_cast<float>(scaterCount);
      const int choice = random.Int(0, static_cast<int>(choices));
      const float size = random.Float(sizeMin, sizeMax);
      const float jitter = random.Float(-offsetX, offsetX);
      // On a platform from 0 to 4 with a margin of 3.5 the bounds are 3.5 and 0.5: an x of 1
      // becomes 3.5, and one of 3.6 becomes 0.5.
      const float x = Confine(minX + (maxX - minX) * t + jitter, minX + margin, maxX - margin);

      const Ref<Node> item = make(choice, size);
      item->SetWorldPosition({x, bounds.Center.y + bounds.Extents.y, zPos});
      // Moved under the root only once it is placed, keeping its placement in the world.
      item->SetParent(root, Keep::WorldPlacement);
    }
  }
}

void ScaterObj::CreateMesh() {
  // Shares its name with the root that Scatter makes, so a later scatter can find and destroy it;
  // earlier roots are left alone here.
  const Ref<Node> root = Node::Create(kRootName, *artRoot);
  for (const auto& collider : platTrans->AllBelow<PolygonCollider2D>())
    ct = ShowAsMesh(*collider, "Scater ArtObj", root);
}

void ScaterObj::DeclareFields(Fields& fields) {
  fields.Add("scaterPrefab", scaterPrefab).Add("scaterSprits", scaterSprits).Add("scaterCount", scaterCount);
  fields.Add("sizeMin", sizeMin).Add("sizeMax", sizeMax).Add("offsetX", offsetX).Add("zPos", zPos);
}

}  // namespace Tavimor::GameSide
