#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"

namespace Tavimor::Plugins {

struct FormError {
  int Code = 0;
  std::string Message;
};

/// The plug-in that asks the user's consent to ads. Usable from any thread that is attached to the JVM. No call waits
/// for the network or the user, and the tasks end on any thread.
class ConsentSdk {
 public:
  /// Empty after a success.
  using Outcome = std::optional<FormError>;

  /// The one that the app provided, else a `ScriptedConsentSdk`.
  static ConsentSdk& Instance();
  static std::shared_ptr<ConsentSdk> MakeDefault();

  virtual ~ConsentSdk() = default;

  /// With the SDK's default request: no debug geography, and no test devices.
  virtual Task<Outcome> UpdateConsentInfo() = 0;
  virtual Task<Outcome> LoadAndShowFormIfRequired() = 0;
  virtual bool CanRequestAds() const = 0;
};

}  // namespace Tavimor::Plugins
