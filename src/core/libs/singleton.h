#pragma once

#include <memory>

#include "platform/runtime/runtime.h"

namespace Tavimor::Services::Core::Libs {

/// Gives `T`, which derives from it, one instance in the runtime. Any thread may ask; the first to do so builds it.
/// A `T` whose constructor is private befriends this class.
template <typename T>
class Singleton {
 public:
  static T& Instance() { return Runtime::Current().Get<T>(); }
  static std::shared_ptr<T> MakeDefault() { return std::shared_ptr<T>(new T()); }
};

}  // namespace Tavimor::Services::Core::Libs
