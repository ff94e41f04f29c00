#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/fields.h"
#include "base/ordered_map.h"
#include "sdkkit/config/sdk_type.h"

// What a distro allows and demands of its players: the profile page, identity checks and limits for minors.
namespace ViviRor::Config {

BOOST_DEFINE_ENUM_CLASS(EditableKind, Never, Always, Once)

/// One entry of the profile page.
struct ProfileField {
  EditableKind Editable = EditableKind::Never;
  bool Required = false;
  /// Whether it is shown to a user who signed in through a channel.
  bool ChannelAllowed = false;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("editable", &ProfileField::Editable),
                        Json::Field("required", &ProfileField::Required),
                        Json::Field("channelAllowed", &ProfileField::ChannelAllowed));
  }
};

/// The entries that concern a password account.
struct IPasswordAuthSdkConfigProfiles {
  std::optional<ProfileField> Phone;
  std::optional<ProfileField> Email;
  std::optional<ProfileField> Password;
};

struct Profiles : IPasswordAuthSdkConfigProfiles {
  std::optional<ProfileField> Google;
  std::optional<ProfileField> Apple;
  std::optional<ProfileField> LogOut = ProfileField{.Editable = EditableKind::Always, .ChannelAllowed = true};
  /// The Vietnamese rating logo.
  std::optional<ProfileField> VNLogo = ProfileField();

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("phone", &Profiles::Phone), Json::Field("email", &Profiles::Email),
                        Json::Field("password", &Profiles::Password), Json::Field("google", &Profiles::Google),
                        Json::Field("apple", &Profiles::Apple), Json::Field("logout", &Profiles::LogOut),
                        Json::Field("vn_logo", &Profiles::VNLogo));
  }
};

struct AdditionalRules {
  bool ShowCloudInfoButton = false;
  bool ShouldRealNameAuth = false;
  bool ShouldAntiAddictionAuth = false;
  bool ShouldLinkPhoneNumber = false;
  bool ShouldLimitRegiste = false;
  std::string LimitRegisteMsg;
  OrderedMap<std::string, bool> AllowUserProfileModified;
  bool ShowPrivacyPolicy = false;
  bool UseComplexPasswordCheck = false;

  static constexpr auto JsonFields() {
    using Self = AdditionalRules;
    return Json::Fields(Json::Field("showCloudInfoButton", &Self::ShowCloudInfoButton),
                        Json::Field("shouldRealNameAuth", &Self::ShouldRealNameAuth),
                        Json::Field("shouldAntiAddictionAuth", &Self::ShouldAntiAddictionAuth),
                        Json::Field("shouldLinkPhoneNumber", &Self::ShouldLinkPhoneNumber),
                        Json::Field("shouldLimitRegiste", &Self::ShouldLimitRegiste),
                        Json::Field("limitRegisteMsg", &Self::LimitRegisteMsg),
                        Json::Field("allowUserProfileModified", &Self::AllowUserProfileModified),
                        Json::Field("showPrivacyPolicy", &Self::ShowPrivacyPolicy),
                        Json::Field("useComplexPasswordCheck", &Self::UseComplexPasswordCheck));
  }
};

/// Where a player's identity comes from.
BOOST_DEFINE_ENUM_CLASS(RealNameSourcePolicy, ThirdPartyChannel, TavimorServer, TavimorServerVietnam)
void JsonByName(RealNameSourcePolicy);

/// How it is verified.
BOOST_DEFINE_ENUM_CLASS(RealNameCheckPolicy, LocalClient, LocalClientVietnam, TavimorServerChina, TavimorServerVietnam)
void JsonByName(RealNameCheckPolicy);

BOOST_DEFINE_ENUM_CLASS(AntiAddictionCheckPolicy, ThirdPartyChannel, TavimorChinaMainland, TavimorVietnam)
void JsonByName(AntiAddictionCheckPolicy);

/// The identity policies for one kind of login.
struct RealNameRelationConfig {
  UniversalSdkType LoginSdkType = UniversalSdkType::Unknown;
  Config::RealNameSourcePolicy RealNameSourcePolicy{};
  RealNameCheckPolicy realNameCheckPolicy{};

  static constexpr auto JsonFields() {
    using Self = RealNameRelationConfig;
    return Json::Fields(Json::Field("loginSdkType", &Self::LoginSdkType),
                        Json::Field("realNameSourcePolicy", &Self::RealNameSourcePolicy),
                        Json::Field("realNameVerifyPolicy", &Self::realNameCheckPolicy));
  }
};

struct RealNameChannelConfig {
  bool isEnabled = false;
  bool isAllowChangeRealName = false;
  bool isEnableNetConfig = false;
  /// The days for which a verified identity stays cached.
  int cacheTtl = 7;
  std::vector<RealNameRelationConfig> relationConfig;

  static constexpr auto JsonFields() {
    using Self = RealNameChannelConfig;
    return Json::Fields(Json::Field("isEnabled", &Self::isEnabled),
                        Json::Field("isAllowChangeRealName", &Self::isAllowChangeRealName),
                        Json::Field("isEnableNetConfig", &Self::isEnableNetConfig),
                        Json::Field("cacheTtl", &Self::cacheTtl), Json::Field("relationConfig", &Self::relationConfig));
  }
};

/// The limits on minors for one kind of login.
struct AntiAddictionRelationConfig {
  UniversalSdkType LoginSdkType = UniversalSdkType::Unknown;
  AntiAddictionCheckPolicy antiAddictionCheckPolicy{};

  static constexpr auto JsonFields() {
    using Self = AntiAddictionRelationConfig;
    return Json::Fields(Json::Field("loginSdkType", &Self::LoginSdkType),
                        Json::Field("antiAddictionPolicy", &Self::antiAddictionCheckPolicy));
  }
};

struct AntiAddictionChannelConfig {
  bool isEnabled = false;
  /// Whether players under `cadpaAgeLimit` are kept out of the game.
  bool isEnableCADPA = false;
  uint32_t cadpaAgeLimit = 12;
  /// Whether holiday calendars count swapped working days.
  bool useTiaoxiu = true;
  std::vector<AntiAddictionRelationConfig> relationConfig;

  static constexpr auto JsonFields() {
    using Self = AntiAddictionChannelConfig;
    return Json::Fields(Json::Field("isEnabled", &Self::isEnabled), Json::Field("isEnableCADPA", &Self::isEnableCADPA),
                        Json::Field("cadpaAgeLimit", &Self::cadpaAgeLimit),
                        Json::Field("useTiaoxiu", &Self::useTiaoxiu),
                        Json::Field("relationConfig", &Self::relationConfig));
  }
};

}  // namespace ViviRor::Config
