#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace Tavimor {

/// The component types that templates and configuration files can name. The widgets are there from the start. Main
/// thread only.
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  ComponentRegistry();

  /// Registers each type under its full name ("Outer.Inner.Name") and under its name without namespaces. A later type
  /// replaces an earlier one of the same name.
  template <typename... Types>
  void Register() {
    (RegisterAs<Types>(FullTypeName(typeid(Types))), ...);
    (RegisterAs<Types>(ShortTypeName(typeid(Types))), ...);
  }
  template <typename T>
  void RegisterAs(std::string name) {
    factories_[std::move(name)] = []() -> Ref<Component> { return Component::Make<T>(); };
  }

  bool Contains(std::string_view name) const { return factories_.contains(name); }
  /// In alphabetical order.
  std::vector<std::string> Names() const;

  /// A new component for `Node::Attach`; empty for a name that is not registered.
  Ref<Component> Make(std::string_view name) const;

 private:
  std::map<std::string, Ref<Component> (*)(), std::less<>> factories_;
};

}  // namespace Tavimor
