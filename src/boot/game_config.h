#pragma once

#include <string>

#include "base/event.h"
#include "platform/device/system_language.h"

namespace Tavimor::Boot {

enum class PackageMode { DEV, RELEASE };

/// The switches of the game's build, shared by the launcher and the game module. Main thread only.
struct GameBuildConfig {
  static constexpr int kIntranetServers = 1;
  static constexpr int kLiveServers = 2;

  static GameBuildConfig& Instance();
  /// The base URL of the game's API.
  static const std::string& EndPoint();

  PackageMode PACKAGE_MODE = PackageMode::RELEASE;
  bool USE_MOBILE_INPUT = false;
  /// The launcher starts the game without asking the back-end anything.
  bool USE_LOCAL_SAVE_FILE = false;
  int EndPointType = kLiveServers;
  /// Follows the update configuration.
  bool USE_GIFT_CODE = true;
  bool USE_PAYMENT = true;
};

/// The game's language, and which channel this build is for. Main thread only.
namespace GameAOTConfig {

inline constexpr int COMMONTWINDOWID = 6001;

/// The one that the player chose, else the device's if the game has it, else English.
SystemLanguage GameLanguage();
void SetGameLanguage(SystemLanguage language);
Event<>& onGameLanguageChange();
bool IsChinese();

/// The rest throw when the package has no build configuration.
std::string DistroName();
inline bool isOfficial() { return DistroName() == "Official"; }
inline bool isIos() { return DistroName() == "ios"; }
inline bool isIosMainland() { return DistroName() == "iosMainland"; }
inline bool IsGooglePlay() { return DistroName() == "GooglePlay"; }
inline bool isTapTap() { return DistroName() == "TapTap"; }
inline bool isHykb() { return DistroName() == "hykb"; }
inline bool is4399() { return DistroName() == "Hezi4399"; }
inline bool isXiaoMi() { return DistroName() == "XiaoMi"; }
inline bool isBiligame() { return DistroName() == "biligame"; }
inline bool isGooglePlayADTe() { return DistroName() == "GooglePlayADTe"; }
inline bool IsBytedance() { return DistroName() == "BytedanceZell"; }
bool IsUseRealName();

}  // namespace GameAOTConfig
}  // namespace Tavimor::Boot
