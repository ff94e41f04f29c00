#include "sdkkit/config/packaging.h"

#include <algorithm>

#include "base/files.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/component.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Config {
namespace {

using BuildCache = OrderedMap<EngineSdkType, EngineSdkConfig>;

BuildCache ReadBuildCache() {
  const std::filesystem::path file = EngineSdkConfig::CacheFile();
  return FileExists(file) ? Util::JsonUtil::LoadJson<BuildCache>(file).value_or(BuildCache()) : BuildCache();
}

/// By the name of an agent or of an Android agent.
constexpr std::pair<std::string_view, std::string_view> kRequiredSdkParams[] = {
    {"GooglePlayAccountAgent", "app_id web_client_id"},
    {"TapTapAccountAgent", "client_id"},
    {"PingXXPayAgent", "payway"},
    {"ToBidIOSAdAgent", "tobid_appid"},
    {"ToBidAndroidAdAgent", "tobid_appid"},
    {"ToBidGooglePlayAdAgent", "tobid_appid"},
    {"ToBidIOSGlobalAdAgent", "tobid_appid"},
    {"TradPlusIOSAdAgent", "tradplus_appid"},
    {"TradPlusGooglePlayAdAgent", "tradplus_appid"},
    {"TradPlusAndroidAdAgent", "tradplus_appid"},
    {"PingXXPay", "qqpay_key"},
    {"KuaiShouAccount", "scheme appId appName"},
    {"BiliBiliAccount", "appId appKey serverId serverName merchantId scheme orderUrl"},
    {"SamSungAccount", "szApplyNo szPublishKey szMerchNo"},
    {"GourdAccount", "appId notifyUrl isLandScape"},
    {"LianYun233Account", "appKey"},
    {"MoMoYuAccount", "appId gameName loginMode privacyTime applogScheme payKey apmAid"},
    {"XiaoMiAccount", "miGameAppId miGameAppKey"},
    {"HeZi4399Account", "gameKey isLandscape"},
    {"UCAccount", "gameId isLandscape ucScheme"},
    {"ByteDanceAccount", "app_id screen_orientation union_mode debug_mode osdk_type"},
    {"Game7723Account", "appId appKey"},
    {"BaiDuAccount", "appId appKey isLandscape"},
};

}  // namespace

std::filesystem::path EngineSdkConfig::CachePath() { return Runtime::Current().Folders().Data / "Build"; }

std::filesystem::path EngineSdkConfig::CacheFile() { return CachePath() / "engine_sdk_configs.json"; }

std::optional<EngineSdkConfig> EngineSdkConfig::GetConfig(EngineSdkType type) {
  if (type == EngineSdkType::None) return std::nullopt;
  BuildCache& cache = Runtime::Current().Get<BuildCache>();
  if (cache.empty()) cache = ReadBuildCache();
  const EngineSdkConfig* config = cache.Find(type);
  return config ? std::optional(*config) : std::nullopt;
}

void EngineSdkConfig::CacheConfigBeforeBuild() {
  CreateFolders(CachePath());
  BuildCache& cache = Runtime::Current().Get<BuildCache>();
  cache = ReadBuildCache();
  Util::JsonUtil::SaveJson(cache, CacheFile());
}

std::vector<std::string> ChannelTagsGUIAttribute::Tags() {
  std::vector<std::string> names;
  for (const EnumMember& tag : EnumMembers<BaseChannelTag>()) names.emplace_back(tag.Name);
  return names;
}

int ChannelTagsGUIAttribute::GetTagIndex(std::string_view tag) {
  const std::vector<std::string> names = Tags();
  const auto found = std::ranges::find_if(names, [&](const std::string& name) { return EqualsIgnoreCase(name, tag); });
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string Detail::DeclaredItem(const std::string& key) { return '"' + key + '"'; }

std::string Detail::DeclaredItem(AndroidAgentType agent) { return "AndroidAgentType." + EnumName(agent); }

std::string Detail::DeclaredItem(EngineSdkType sdk) { return "EngineSdkType." + EnumName(sdk); }

std::string Detail::Declaration(const IGetDeclareCode& mark, const std::vector<std::string>& items) {
  return fmt::format("[{}({})]", ShortTypeName(typeid(mark)), Join(items, ", "));
}

RequireSdkParamAttribute RequiredSdkParams(const AgentConfig& agent) {
  const std::string engine_agent = agent.engineAgentName();
  const std::string android_agent = EnumName(agent.androidAgentInfo.value_or(AndroidAgentInfo()).androidAgent);
  RequireSdkParamAttribute required({});
  for (const auto& [name, keys] : kRequiredSdkParams) {
    if (name == engine_agent || name == android_agent)
      std::ranges::move(Split(keys, " "), std::back_inserter(required.Items));
  }
  return required;
}

}  // namespace ViviRor::Config
