#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/fields.h"

// The update settings in the back-end's dynamic configuration. Plain values.
namespace Tavimor::Boot {

/// A file on the CDN.
struct UpdateInfo {
  std::string cdn;
  std::string originName;
  int64_t size = 0;
  /// The game version that it brings.
  std::string version;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("cdn", &UpdateInfo::cdn), Json::Field("originName", &UpdateInfo::originName),
                        Json::Field("size", &UpdateInfo::size), Json::Field("version", &UpdateInfo::version));
  }
};

/// What brings an installed app to the newest game version.
struct HotfixConfig {
  std::vector<UpdateInfo> AssetsUpdateInfo;
  std::optional<UpdateInfo> DllUpdateInfo;
  std::string lastVersion;
  bool HideGiftCode = false;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("AssetsUpdateInfo", &HotfixConfig::AssetsUpdateInfo),
                        Json::Field("DllUpdateInfo", &HotfixConfig::DllUpdateInfo),
                        Json::Field("lastVersion", &HotfixConfig::lastVersion),
                        Json::Field("HideGiftCode", &HotfixConfig::HideGiftCode));
  }
};

/// Sends the players of older apps to the store.
struct ForceUpdate {
  bool enable = false;
  std::string jumpUrl;
  /// The lowest app version that may still run.
  std::optional<std::string> newVersion;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("enable", &ForceUpdate::enable), Json::Field("jumpUrl", &ForceUpdate::jumpUrl),
                        Json::Field("newVersion", &ForceUpdate::newVersion));
  }
};

struct DynamicConfig {
  ForceUpdate forceUpdate;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("forceUpdate", &DynamicConfig::forceUpdate)); }
};

struct UpdateConfig {
  DynamicConfig Dynamic;
  std::optional<HotfixConfig> Hotfix;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("Dynamic", &UpdateConfig::Dynamic), Json::Field("Hotfix", &UpdateConfig::Hotfix));
  }
};

}  // namespace Tavimor::Boot
