#include "boot/game_config.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/preferences.h"
#include "sdkkit/config/sdk_config_manager.h"

namespace Tavimor::Boot {

GameBuildConfig& GameBuildConfig::Instance() { return Runtime::Current().Get<GameBuildConfig>(); }

const std::string& GameBuildConfig::EndPoint() { return Runtime::Current().Settings().GameApiUrl; }

namespace GameAOTConfig {
namespace {

using enum SystemLanguage;
using ViviRor::Config::SdkConfigManager::RequireGameConfig;

constexpr std::string_view kLanguageKey = "GameLanguage";

struct LanguageState {
  std::optional<SystemLanguage> _gameLanguage;
  Event<> Changed;
};

LanguageState& State() { return Runtime::Current().Get<LanguageState>(); }

SystemLanguage GetDeviceLanguage() {
  constexpr SystemLanguage kOffered[] = {Chinese, English,    Japanese,          Korean, Portuguese, Russian,
                                         Spanish, Vietnamese, ChineseTraditional};
  const SystemLanguage language = Device::Instance().Info().Language;
  if (language == ChineseSimplified) return Chinese;
  return std::ranges::count(kOffered, language) > 0 ? language : English;
}

}  // namespace

SystemLanguage GameLanguage() {
  std::optional<SystemLanguage>& language = State()._gameLanguage;
  if (!language) language = ParseEnum<SystemLanguage>(Preferences::Instance().GetString(kLanguageKey));
  if (!language || !HasEnumName(*language)) language = GetDeviceLanguage();
  return *language;
}

void SetGameLanguage(SystemLanguage language) {
  if (language == GameLanguage()) return;
  State()._gameLanguage = language;
  Preferences::Instance().SetString(kLanguageKey, EnumName(language));
  onGameLanguageChange().Raise();
}

Event<>& onGameLanguageChange() { return State().Changed; }

bool IsChinese() {
  const SystemLanguage language = GameLanguage();
  return language == Chinese || language == ChineseSimplified || language == ChineseTraditional;
}

std::string DistroName() { return RequireGameConfig()->Distro.Name; }

bool IsUseRealName() { return RequireGameConfig()->Distro.BuildConfig.appParams.ValueOr("useRealName", "") == "true"; }

}  // namespace GameAOTConfig
}  // namespace Tavimor::Boot
