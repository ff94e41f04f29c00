#pragma once

#include <optional>
#include <string>

#include "base/json/fields.h"

namespace Tavimor::Privacy {

/// Privacy settings that a game may pack for its own use. The SDK does not read them.
struct PrivacyConfig {
  std::string PrivacyDistroId;
  std::string PrivacyGateWay;
  std::string GameId;

  /// Reads "PrivacyConfig.json" of the package; nothing when there is none.
  static std::optional<PrivacyConfig> GetConfig();

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("PrivacyDistroId", &PrivacyConfig::PrivacyDistroId),
                        Json::Field("PrivacyGateWay", &PrivacyConfig::PrivacyGateWay),
                        Json::Field("GameId", &PrivacyConfig::GameId));
  }
};

}  // namespace Tavimor::Privacy
