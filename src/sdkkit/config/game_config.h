#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdkkit/config/distro_rules.h"
#include "sdkkit/config/grant_types.h"
#include "sdkkit/config/sdk_config.h"

namespace ViviRor::Config {

/// Any kind but `None` makes the account views ask for consent.
BOOST_DEFINE_ENUM_CLASS(PrivacyPolicyKind, ChinaMainland, None)

/// One of the channels behind an aggregated channel.
struct SubDistroInfo {
  std::string Id;
  std::string Name;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &SubDistroInfo::Id), Json::Field("name", &SubDistroInfo::Name));
  }
};

/// The release channel that a build is made for.
struct DistroInfo {
  /// For a blend distro, the service core puts the sub-distro's id here when it starts.
  std::string Id;
  std::string Name;
  /// In both lists the first entry is the default.
  std::optional<GrantTypeList> GrantTypes;
  PayTypeList PayTypes;
  std::optional<Config::Profiles> Profiles;
  std::optional<Config::RealNameChannelConfig> RealNameChannelConfig;
  std::optional<Config::AntiAddictionChannelConfig> AntiAddictionChannelConfig;
  /// By the channel id that the Android side reports.
  OrderedMap<std::string, SubDistroInfo> SubDistroInfos;
  PrivacyPolicyKind ShowPrivacyPolicy = PrivacyPolicyKind::None;
  std::optional<Config::AdditionalRules> AdditionalRules;
  SdkConfigBuild BuildConfig;

  bool IsBlendDistro() const { return !SubDistroInfos.empty(); }
  const SdkConfigBuild& getSdkConfigBuild() const { return BuildConfig; }
  void setSdkConfigBuild(SdkConfigBuild config) { BuildConfig = std::move(config); }

  static constexpr auto JsonFields() {
    using Self = DistroInfo;
    return Json::Fields(
        Json::Field("id", &Self::Id), Json::Field("name", &Self::Name), Json::Field("grantTypes", &Self::GrantTypes),
        Json::Field("payTypes", &Self::PayTypes), Json::Field("profiles", &Self::Profiles),
        Json::Field("realNameConfig", &Self::RealNameChannelConfig),
        Json::Field("antiAddictionConfig", &Self::AntiAddictionChannelConfig),
        Json::Field("subDistroIds", &Self::SubDistroInfos), Json::Field("showPrivacyPolicy", &Self::ShowPrivacyPolicy),
        Json::Field("additionalRules", &Self::AdditionalRules), Json::Field("buildConfig", &Self::BuildConfig));
  }
};

/// One build of the game for one distro. Once loaded it is only read, from any thread; but see `DistroInfo::Id`.
struct GameConfig {
  std::string Id;
  std::string Name;
  std::string Version;
  DistroInfo Distro;

  /// These never fail: what is missing, or served by no provider, is `Unknown`.
  UniversalSdkType GetDefaultGrantTypeKey() const;
  UniversalSdkType GetDefaultPayTypeKey() const;
  /// Absent when the distro has no list of grant types.
  std::optional<std::vector<UniversalSdkType>> GetAllGrantTypeKey() const;
  static UniversalSdkType GetSdkTypeFromGrantType(const IGrantType* grantType);
  static UniversalSdkType GetSdkTypeFromPayType(const IPayType* payType);

  /// Trims the game's id, name and version.
  void Trim();

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &GameConfig::Id), Json::Field("name", &GameConfig::Name),
                        Json::Field("version", &GameConfig::Version), Json::Field("distro", &GameConfig::Distro));
  }
};

}  // namespace ViviRor::Config
