#pragma once

#include <memory>
#include <string>

#include "platform/runtime/runtime.h"

namespace Tavimor {

/// The app's crash-reporting plug-in, which the launcher starts. An app provides a subclass; without one nothing is
/// reported. Main thread only.
class CrashReporter {
 public:
  static CrashReporter& Instance() { return Runtime::Current().Get<CrashReporter>(); }

  virtual ~CrashReporter() = default;

  virtual void SetDebugMode(bool /*enabled*/) {}
  virtual void Init(const std::string& /*app_id*/) {}
  /// From now on it also reports errors that nobody handled: the `LogLevel::Exception` lines of `Runtime::Logged`.
  virtual void EnableExceptionHandler() {}
};

}  // namespace Tavimor
