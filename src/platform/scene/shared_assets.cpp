#include "platform/scene/shared_assets.h"

#include "base/type_name.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/ref.h"

namespace Tavimor {

SharedAssets& SharedAssets::Instance() { return Runtime::Current().Get<SharedAssets>(); }

std::shared_ptr<void> SharedAssets::Require(const std::type_info& type, const std::string& name) const {
  const auto found = assets_.find({type, name});
  if (found == assets_.end()) throw MissingError(fmt::format("There is no {} \"{}\".", ShortTypeName(type), name));
  return found->second;
}

}  // namespace Tavimor
