#pragma once

#include <string>
#include <typeinfo>

namespace Tavimor {

/// A type's name as "Outer.Inner.Name", and its last part alone.
std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

}  // namespace Tavimor
