#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/json/fields.h"
#include "sdkkit/common.h"

namespace ViviRor::Config {

/// The settings of the game that are the same in every distro. Once loaded it is only read, from any thread.
struct ProjectConfig {
  std::string gameId;
  std::string gameName;
  /// The game's age rating.
  int ageCADPA = 0;
  std::vector<std::string> tags;

  /// What "project.bytes" holds. Unlike `SdkConfigManager::projectConfig`, this is null while the file is missing.
  static std::shared_ptr<ProjectConfig> config();

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("gameId", &ProjectConfig::gameId),
                        Json::Field("gameName", &ProjectConfig::gameName),
                        Json::Field("ageCADPA", &ProjectConfig::ageCADPA), Json::Field("tags", &ProjectConfig::tags));
  }
};

}  // namespace ViviRor::Config
