#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdkkit/config/agent_config.h"

namespace ViviRor::Config {

/// The release channel of a build.
enum class ChannelType {
  None = 0,
  IOS = 100,
  GooglePlay = 200,
  PingXX = 300,
  KuaiShou = 700,
  BiliBili = 800,
  SamSung = 1000,
  Gourd = 1100,
  ShangYou = 1200,
  Game4399 = 1300,
  Steam = 1400,
  LianYun233 = 1500,
  MoMoYu = 1600,
  XiaoMi = 1700,
  Uc = 1800,
  HeZi4399 = 1900,
};
BOOST_DESCRIBE_ENUM(ChannelType, None, IOS, GooglePlay, PingXX, KuaiShou, BiliBili, SamSung, Gourd, ShangYou, Game4399,
                    Steam, LianYun233, MoMoYu, XiaoMi, Uc, HeZi4399)
void JsonByName(ChannelType);

/// The behaviour tags that the kit knows. A configuration holds their names.
BOOST_DEFINE_ENUM_CLASS(BaseChannelTag, ShowDebugLog, Polymerize, International)

/// A channel's name, compared without regard to letter case.
class SdkChannel {
 public:
  explicit SdkChannel(std::string name);

  const std::string& Name() const { return name_; }
  bool operator==(const SdkChannel& other) const { return lower_name_ == other.lower_name_; }

 private:
  std::string name_;
  std::string lower_name_;
};

/// An SDK wrapper on the engine's side that the build contains.
struct EngineSdkInfo {
  EngineSdkType sdkType = EngineSdkType::None;
  std::string version;

  static std::string GetEnginePackageName(EngineSdkType type);
  std::string EnginePackageName() const { return GetEnginePackageName(sdkType); }
  std::string EnginePackageNameWithVersion() const;
  std::vector<std::string> GetAndroidDependencies() const { return {}; }
  EngineSdkInfo Clone() const { return *this; }

  bool operator==(const EngineSdkInfo&) const = default;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("sdkType", &EngineSdkInfo::sdkType),
                        Json::Field("version", &EngineSdkInfo::version),
                        Json::Computed("EnginePackageName", &EngineSdkInfo::EnginePackageName),
                        Json::Computed("EnginePackageNameWithVersion", &EngineSdkInfo::EnginePackageNameWithVersion));
  }
};

/// The channel's part of a build: its switches, and the agents to create. Nothing changes it at run time, so any thread
/// may read it.
struct SdkConfig {
  ChannelType channelType = ChannelType::None;
  /// Whether the service hosts are resolved through HTTPDNS.
  bool usePDns = false;
  std::string packageName;
  Parameters appParams;
  std::vector<std::string> tags;
  std::vector<AccountAgentConfig> accountAgentConfigs;
  std::vector<PayAgentConfig> payAgentConfigs;
  std::vector<AdAgentConfig> adAgentConfigs;
  std::vector<SpecialAgentConfig> specialAgentConfigs;
  std::vector<EngineSdkInfo> engineSdks;

  /// `tags`, then those that the channel type brings along; each text once.
  std::vector<std::string> FinalTags() const;
  /// Ignores letter case.
  bool HasTag(std::string_view tag) const;
  bool HasTag(BaseChannelTag tag) const;

  /// Trims the texts and the app parameters. Throws `ArgumentError`, and keeps the parameters, if two keys become one.
  void Trim();

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("channelType", &SdkConfig::channelType), Json::Field("usePDns", &SdkConfig::usePDns),
        Json::Field("packageName", &SdkConfig::packageName), Json::Field("appParams", &SdkConfig::appParams),
        Json::Field("tags", &SdkConfig::tags), Json::Field("accountAgentConfigs", &SdkConfig::accountAgentConfigs),
        Json::Field("payAgentConfigs", &SdkConfig::payAgentConfigs),
        Json::Field("adAgentConfigs", &SdkConfig::adAgentConfigs),
        Json::Field("specialAgentConfigs", &SdkConfig::specialAgentConfigs),
        Json::Field("engineSdks", &SdkConfig::engineSdks));
  }
};

/// The channel's configuration together with the settings that only packaging reads.
struct SdkConfigBuild : SdkConfig {
  std::string legacyIcon;
  std::string roundIcon;
  std::string adptiveForeground;
  std::string adptiveBackground;
  std::string cornerSign;
  int targetSdkVersion = 30;
  int minSdkVersion = 22;
  bool isArm64 = true;
  bool isArm32 = false;
  bool initApplication = true;
  bool activated = false;

  /// The Android libraries of the account, pay, ad and special agents, in this order; and the group of each.
  std::vector<std::string> GetSdkWrapperBundles() const;
  std::vector<std::string> GetSdkWrapperNames() const;

  /// A copy without the packaging settings.
  SdkConfig CreateSdkConfig() const { return static_cast<const SdkConfig&>(*this); }

  /// Trims the icon paths too.
  void Trim();

  static constexpr auto JsonFields() {
    using Self = SdkConfigBuild;
    return Json::Fields(Json::Field("legacyIcon", &Self::legacyIcon), Json::Field("roundIcon", &Self::roundIcon),
                        Json::Field("adptiveForeground", &Self::adptiveForeground),
                        Json::Field("adptiveBackground", &Self::adptiveBackground),
                        Json::Field("cornerSign", &Self::cornerSign),
                        Json::Field("targetSdkVersion", &Self::targetSdkVersion),
                        Json::Field("minSdkVersion", &Self::minSdkVersion), Json::Field("isArm64", &Self::isArm64),
                        Json::Field("isArm32", &Self::isArm32), Json::Field("initApplication", &Self::initApplication),
                        Json::Field("activated", &Self::activated), SdkConfig::JsonFields());
  }
};

}  // namespace ViviRor::Config
