/*
 * Turns the distro's build configuration into settings and policy objects, and holds the fixed
 * tables for China and Vietnam. For a policy, the login type is looked up in the configured
 * relations, and the enum value found there decides which class is made. A login type without a
 * relation ends in an exception whose text tells how to mend the configuration. The tables are
 * filled once in the constructor and are const from then on, while the settings are fetched again
 * at each call.
 */
#include "realname/config_manager.h"

#include <algorithm>

#include "base/format.h"
#include "realname/identity/source_policies.h"
#include "realname/identity/verification_policies.h"
#include "realname/limits/china_policy.h"
#include "realname/limits/vietnam_policy.h"
#include "realname/utils.h"
#include "sdkkit/config/sdk_config_manager.h"

namespace Tavimor::RealName::Config {
namespace {

using namespace ViviRor::Config;

// The three hints are meant for whoever configures the build: they say that the login type has no
// policy and where to switch the feature off if the channel does not need it or brings its own.
// `{0}` takes the distro's name and `{1}` the login type, in the order in which `ThrowHint` passes
// them.
constexpr std::string_view kNoSourcePolicy =
    "未找到当前登录类型相关联的实名信息来源策略配置，如果当前渠道不需要实名功能，或者使用的是渠道自身的实名功能，例如尚"
    "游，请前往编辑器上方的，霁岑中台-"
    "》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，当前执行的渠道配置名称为：{0}，当前登录类型为：{1}";
constexpr std::string_view kNoVerifyPolicy =
    "未找到当前登录类型相关联的实名信息校验策略配置，如果当前渠道不需要实名功能，或者使用的是渠道自身的实名功能，例如尚"
    "游，请前往编辑器上方的，霁岑中台-"
    "》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，当前执行的渠道配置名称为：{0}，当前登录类型为：{1}";
constexpr std::string_view kNoAntiAddictionPolicy =
    "未找到当前登录类型相关联的防沉迷策略配置，如果当前渠道不需要防沉迷功能，或者使用的是渠道自身的防沉迷功能，例如尚游"
    "，请前往编辑器上方的，霁岑中台-"
    "》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，当前执行的渠道配置名称为：{0},当前登录类型为：{1}";

// Each pair is a month and a day: {2, 13} becomes 13 February 2024, 00:00 at China's offset,
// whatever time zone the device is in.
std::vector<DateTime> DaysOf2024(std::initializer_list<std::pair<int, int>> monthsAndDays) {
  std::vector<DateTime> days;
  for (const auto& [month, day] : monthsAndDays) days.emplace_back(2024, month, day, 0, 0, 0, chinaOffset);
  return days;
}

// Returns a value of its own. A distro without this section gets the defaults of
// `RealNameChannelConfig`, not an error.
RealNameChannelConfig RealNameSettings() {
  return SdkConfigManager::RequireGameConfig()->Distro.RealNameChannelConfig.value_or(RealNameChannelConfig());
}

AntiAddictionChannelConfig AntiAddictionSettings() {
  return SdkConfigManager::RequireGameConfig()->Distro.AntiAddictionChannelConfig.value_or(
      AntiAddictionChannelConfig());
}

[[noreturn]] void ThrowHint(std::string_view hint, UniversalSdkType loginType) {
  throw Error(Format(hint, SdkConfigManager::RequireGameConfig()->Distro.Name, EnumName(loginType)));
}

template <typename Relation>
Relation RelationOf(const std::vector<Relation>& relations, UniversalSdkType loginType, std::string_view hint) {
  // When several relations name the same login type, the first one counts.
  const auto found = std::ranges::find(relations, loginType, &Relation::LoginSdkType);
  if (found == relations.end()) ThrowHint(hint, loginType);
  // This is a copy because the callers pass a vector inside a temporary settings object, which is
  // gone once their expression ends.
  return *found;
}

[[noreturn]] void ThrowOutOfRange() { throw ArgumentError("Specified argument was out of the range of valid values."); }

}  // namespace

// The three lists of days share no date. Around the October holiday, 1 to 3 are public holidays, 4
// to 7 are days off worked on another day, and 29 September and 12 October are worked. A payment
// row reads age from, age to, monthly limit, single limit: a player of 15 falls under {8, 16, 200,
// 50}, one of 16 under the next row, and one of 18 under none. In the gender table, a 3 stands for
// a woman born from 2000 to 2099. The card prefixes have two or three digits, and first digits
// from 4 up have no entry.
RealNameConfigManager::RealNameConfigManager()
    : TiaoXiuDays(DaysOf2024({{2, 13},
                              {2, 14},
                              {2, 15},
                              {2, 16},
                              {2, 17},
                              {4, 5},
                              {4, 6},
                              {5, 2},
                              {5, 3},
                              {5, 4},
                              {5, 5},
                              {9, 16},
                              {10, 4},
                              {10, 5},
                              {10, 6},
                              {10, 7}})),
      Holidays(
          DaysOf2024({{1, 1}, {2, 10}, {2, 11}, {2, 12}, {4, 4}, {5, 1}, {6, 10}, {9, 17}, {10, 1}, {10, 2}, {10, 3}})),
      WorkDays(DaysOf2024({{2, 4}, {2, 18}, {4, 7}, {4, 28}, {5, 11}, {9, 14}, {9, 29}, {10, 12}})),
      PaymentLimitChina2024{{0, 8, 0, 0}, {8, 16, 200, 50}, {16, 18, 400, 100}},
      GenderNumberWithYears{
          {0, 1, 1900, 1999}, {2, 3, 2000, 2099}, {4, 5, 2100, 2199}, {6, 7, 2200, 2299}, {8, 9, 2300, 2399}},
      CmndAuthPlacePrefix2Id{
          {"0", {"01", "02", "03", "04", "05", "06", "07", "08", "090", "091", "092", "095", "08"}},
          {"1", {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}},
          {"2", {"20", "21", "22", "230", "231", "23", "24", "245", "25", "26", "27", "280", "281", "285", "29"}},
          {"3", {"30", "31", "32", "33", "34", "35", "36", "37", "38"}}} {}

std::shared_ptr<GameConfig> RealNameConfigManager::GetGameConfig() const { return SdkConfigManager::gameConfig(); }

bool RealNameConfigManager::IsRealNameEnabled() const { return RealNameSettings().isEnabled; }
int32_t RealNameConfigManager::GetRealNameCacheDays() const { return RealNameSettings().cacheTtl; }
bool RealNameConfigManager::IsAntiAddictionEnabled() const { return AntiAddictionSettings().isEnabled; }
bool RealNameConfigManager::IsCadpaLimit() const { return AntiAddictionSettings().isEnableCADPA; }
uint32_t RealNameConfigManager::GetAgeOfCadpa() const { return AntiAddictionSettings().cadpaAgeLimit; }
bool RealNameConfigManager::UseTiaoXiu() const { return AntiAddictionSettings().useTiaoxiu; }

SharedSourcePolicy RealNameConfigManager::GetRealNameInfoSourcePolicy(UniversalSdkType loginType) const {
  using namespace RealNameInfoSourcePolicy;
  switch (RelationOf(RealNameSettings().relationConfig, loginType, kNoSourcePolicy).RealNameSourcePolicy) {
    case RealNameSourcePolicy::ThirdPartyChannel:
      return std::make_shared<RealNameInfoSourcePolicy_Channel>();
    case RealNameSourcePolicy::TavimorServer:
      return std::make_shared<RealNameInfoSourcePolicy_TavimorServer>();
    case RealNameSourcePolicy::TavimorServerVietnam:
      return std::make_shared<RealNameInfoSourcePolicy_Vietnam>();
  }
  // Reached when the relation exists but its value matches no case. It gives the same hint as a
  // missing relation, whereas the other two getters throw an `ArgumentError` there.
  ThrowHint(kNoSourcePolicy, loginType);
}

SharedVerificationPolicy RealNameConfigManager::GetRealNameVerifyPolicy(UniversalSdkType loginType) const {
  using namespace RealNameVerificationPolicy;
  // Searches the same relation list as `GetRealNameInfoSourcePolicy`, so one entry per login type
  // settles both where an identity comes from and how it is checked.
  switch (RelationOf(RealNameSettings().relationConfig, loginType, kNoVerifyPolicy).realNameCheckPolicy) {
    case RealNameCheckPolicy::LocalClient:
      return std::make_shared<RealNameVerificationPolicy_LocalClient>();
    case RealNameCheckPolicy::TavimorServerChina:
      return std::make_shared<RealNameVerificationPolicy_TavimorServer>();
    // Both Vietnamese settings lead to the same class, so the choice between client and server
    // makes no difference here.
    case RealNameCheckPolicy::LocalClientVietnam:
    case RealNameCheckPolicy::TavimorServerVietnam:
      return std::make_shared<RealNameVerificationPolicy_Vietnam>();
  }
  ThrowOutOfRange();
}

SharedAntiAddictionPolicy RealNameConfigManager::GetAntiAddictionPolicy(UniversalSdkType loginType) const {
  using namespace AntiAddictionPolicy;
  switch (
      RelationOf(AntiAddictionSettings().relationConfig, loginType, kNoAntiAddictionPolicy).antiAddictionCheckPolicy) {
    case AntiAddictionCheckPolicy::ThirdPartyChannel:
      return std::make_shared<AntiAddictionPolicy_Channel>();
    case AntiAddictionCheckPolicy::TavimorChinaMainland:
      return std::make_shared<AntiAddictionPolicy_ChinaMainLand>();
    case AntiAddictionCheckPolicy::TavimorVietnam:
      return std::make_shared<AntiAddictionPolicy_Vietnam>();
  }
  ThrowOutOfRange();
}

}  // namespace Tavimor::RealName::Config
