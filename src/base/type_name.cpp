#include "base/type_name.h"

#include <boost/core/demangle.hpp>

namespace Tavimor {

std::string FullTypeName(const std::type_info& type) {
  std::string name = boost::core::demangle(type.name());
  for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
  return name;
}

std::string ShortTypeName(const std::type_info& type) {
  const std::string name = FullTypeName(type);
  return name.substr(name.rfind('.', name.find('<')) + 1);
}

}  // namespace Tavimor
