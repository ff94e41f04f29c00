#pragma once

#include <filesystem>
#include <string>

#include "base/json/fields.h"
#include "base/ordered_map.h"
#include "sdkkit/common.h"

namespace ViviRor::Config {

/// Flags and named states of the kit, kept encrypted in the internal files folder. One thread uses a record at a time.
struct EngineStates {
  bool NeedAgreePrivatePolicy = false;
  bool HasAgreePrivatePolicy = false;
  OrderedMap<std::string, std::string> States;

  /// What the file holds. One that is missing or unreadable is replaced by a new record.
  static EngineStates GetStates();
  void SaveStates() const;
  /// Empties `States` and saves. The flags stay.
  void ClearStates();

  static const std::filesystem::path& SavePath();
  static const std::string& SecretKey();

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("NeedAgreePrivatePolicy", &EngineStates::NeedAgreePrivatePolicy),
                        Json::Field("HasAgreePrivatePolicy", &EngineStates::HasAgreePrivatePolicy),
                        Json::Field("States", &EngineStates::States));
  }
};

}  // namespace ViviRor::Config
