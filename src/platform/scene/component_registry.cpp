#include "platform/scene/component_registry.h"

#include "platform/runtime/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/localized_text.h"

namespace Tavimor {

ComponentRegistry& ComponentRegistry::Instance() { return Runtime::Current().Get<ComponentRegistry>(); }

ComponentRegistry::ComponentRegistry() {
  Register<Ui::Canvas, Ui::CanvasGroup, Ui::Rect, Ui::GridLayout, Ui::ScrollArea>();
  Register<Ui::Text, Ui::LocalizedText, Ui::Image, Ui::Button, Ui::Toggle, Ui::InputField, Ui::Dropdown>();
}

Ref<Component> ComponentRegistry::Make(std::string_view name) const {
  const auto factory = factories_.find(name);
  return factory == factories_.end() ? Ref<Component>() : factory->second();
}

}  // namespace Tavimor
