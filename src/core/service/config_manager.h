#pragma once

#include <memory>
#include <string_view>

#include "sdkkit/config/game_config.h"

namespace Tavimor::Services::Core {

/// Reads a game configuration that is packed into the app as plain JSON. Usable from any thread.
class ConfigManager {
 public:
  using GrantTypeConverter = ViviRor::Config::GrantTypeConverter;

  /// `src` names a file of the package, with or without its ".json", ".txt" or ".bytes". Any error is logged and gives
  /// null.
  static std::shared_ptr<ViviRor::Config::GameConfig> From(std::string_view src);
};

}  // namespace Tavimor::Services::Core
