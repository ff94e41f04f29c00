/*
 * Maps type names to functions that make a component, so that text from data can choose the type.
 * The constructor fills the map with the built-in types, and later `Register` calls add to the
 * same map or replace entries in it. `Make` only looks up the name and calls the function;
 * attaching the result to a node is left to the caller.
 */
#include "platform/scene/component_registry.h"

#include "platform/plugins/output_attributes.h"
#include "platform/render/renderer.h"
#include "platform/render/scenery.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/animator.h"
#include "platform/scene/colliders.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/localized_text.h"

namespace Tavimor {

ComponentRegistry& ComponentRegistry::Instance() { return Runtime::Current().Get<ComponentRegistry>(); }

ComponentRegistry::ComponentRegistry() {
  Register<Animator, Render::Camera>();
  Register<Render::Light, Render::MeshHolder, Render::MeshRenderer, Render::SpriteRenderer, Render::VideoPlayer>();
  Register<PolygonCollider2D, CircleCollider2D, EdgeCollider2D, Plugins::OutputAttributeStore>();
  Register<Ui::Canvas, Ui::CanvasGroup, Ui::Rect, Ui::GridLayout, Ui::ScrollArea>();
  Register<Ui::Text, Ui::LocalizedText, Ui::Image, Ui::Button, Ui::Toggle, Ui::InputField, Ui::Dropdown>();
}

// A type in a namespace is listed under both its full and its short name.
std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : factories_) names.push_back(entry.first);
  return names;
}

Ref<Component> ComponentRegistry::Make(std::string_view name) const {
  const auto factory = factories_.find(name);
  return factory == factories_.end() ? Ref<Component>() : factory->second();
}

}  // namespace Tavimor
