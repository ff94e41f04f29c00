#include "core/rest/endpoint.h"

#include <fmt/core.h>

#include "base/url.h"

namespace Tavimor::Services::Core::Rest {

Endpoint::Endpoint(const char* path) : PathAndQuery(path) {}

Endpoint Endpoint::With(OfflineCheck check) const {
  Endpoint changed = *this;
  changed.Offline = check;
  return changed;
}

Endpoint Endpoint::With(DeclaredStatus status) const {
  Endpoint changed = *this;
  changed.Statuses.push_back(status);
  return changed;
}

Endpoint Endpoint::RequiringBody() const {
  Endpoint changed = *this;
  changed.RequiresBody = true;
  return changed;
}

Endpoint Endpoint::Query(std::string_view name, std::string_view text) const {
  Endpoint changed = *this;
  const char separator = Contains(PathAndQuery, "?") ? '&' : '?';
  changed.PathAndQuery += fmt::format("{}{}={}", separator, PercentEncode(name), PercentEncode(text));
  return changed;
}

}  // namespace Tavimor::Services::Core::Rest
