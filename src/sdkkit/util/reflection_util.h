#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "sdkkit/common.h"

/// Finds classes at run time, among those that a module has given to `ComponentRegistry::Register`. Main thread only.
namespace ViviRor::Util::ReflectionUtil {

struct Class {
  /// As in "ViviRor.Agent.EmptyPayAgent".
  std::string FullName;

  /// An instance that is on no node yet, so none of its hooks has run.
  Ref<Component> New() const;
};

/// Logs an error when there is no such class.
std::optional<Class> GetTypeInAllAssembly(std::string_view typeFQN);

/// Each class once, in the order of the full names.
std::vector<Class> GetAllTypes();

/// A class carries a mark by deriving from it, so an inherited mark always counts.
template <typename Mark>
std::vector<Class> GetAllTypesWithAttribute(bool /*inherit*/ = true) {
  std::vector<Class> classes = GetAllTypes();
  std::erase_if(classes, [](const Class& type) { return !dynamic_cast<const Mark*>(type.New().Shared().get()); });
  return classes;
}

}  // namespace ViviRor::Util::ReflectionUtil
