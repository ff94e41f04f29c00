#pragma once

#include "platform/device/system_language.h"

namespace Tavimor::Services::Core {

/// A feature that shows texts of its own, and is told on the main thread when the game changes its language.
class ISwitchLanguage {
 public:
  virtual ~ISwitchLanguage() = default;

  virtual void SwitchLanguage(SystemLanguage language) = 0;
};

}  // namespace Tavimor::Services::Core
