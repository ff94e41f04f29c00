#include "sdkkit/util/reflection_util.h"

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"

namespace ViviRor::Util::ReflectionUtil {

Ref<Component> Class::New() const { return ComponentRegistry::Instance().Make(FullName); }

std::optional<Class> GetTypeInAllAssembly(std::string_view typeFQN) {
  if (ComponentRegistry::Instance().Contains(typeFQN)) return Class{std::string(typeFQN)};
  Log::Error("Cannot Find Type {}", typeFQN);
  return std::nullopt;
}

std::vector<Class> GetAllTypes() {
  std::vector<Class> classes;
  for (std::string& name : ComponentRegistry::Instance().Names()) {
    Class type{std::move(name)};
    const Ref<Component> instance = type.New();
    const Component& component = *instance;
    if (FullTypeName(typeid(component)) == type.FullName) classes.push_back(std::move(type));  // not a short name
  }
  return classes;
}

}  // namespace ViviRor::Util::ReflectionUtil
