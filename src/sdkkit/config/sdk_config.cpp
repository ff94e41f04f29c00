#include "sdkkit/config/sdk_config.h"

#include <algorithm>

#include "base/text.h"

namespace ViviRor::Config {
namespace {

std::vector<BaseChannelTag> DefaultTagsOf(ChannelType channel) {
  switch (channel) {
    case ChannelType::IOS:
    case ChannelType::GooglePlay:
      return {BaseChannelTag::International};
    case ChannelType::ShangYou:
      return {BaseChannelTag::Polymerize};
    default:
      return {};
  }
}

}  // namespace

SdkChannel::SdkChannel(std::string name) : name_(std::move(name)), lower_name_(ToLower(name_)) {}

std::string EngineSdkInfo::GetEnginePackageName(EngineSdkType type) {
  return "com.tavimor.sdk.wrapper." + ToLower(EnumName(type));
}

std::string EngineSdkInfo::EnginePackageNameWithVersion() const {
  return IsBlank(version) ? EnginePackageName() : EnginePackageName() + "@" + version;
}

std::vector<std::string> SdkConfig::FinalTags() const {
  std::vector<std::string> all;
  const auto add = [&](const std::string& tag) {
    if (std::ranges::find(all, tag) == all.end()) all.push_back(tag);
  };
  std::ranges::for_each(tags, add);
  for (const BaseChannelTag tag : DefaultTagsOf(channelType)) add(EnumName(tag));
  return all;
}

bool SdkConfig::HasTag(std::string_view tag) const {
  return std::ranges::any_of(FinalTags(), [&](const std::string& own) { return EqualsIgnoreCase(own, tag); });
}

bool SdkConfig::HasTag(BaseChannelTag tag) const { return HasTag(EnumName(tag)); }

void SdkConfig::Trim() {
  packageName = Tavimor::Trim(packageName);
  Parameters trimmed;
  for (const auto& [key, value] : appParams) {
    const std::string bare_key(Tavimor::Trim(key));
    if (!trimmed.TryAdd(bare_key, std::string(Tavimor::Trim(value)))) {
      throw ArgumentError("An app parameter with the same key has already been added: " + bare_key);
    }
  }
  appParams = std::move(trimmed);
}

std::vector<std::string> SdkConfigBuild::GetSdkWrapperBundles() const {
  std::vector<std::string> bundles;
  const auto add = [&](const AgentConfig& agent) {
    if (agent.androidAgentInfo) bundles.push_back(agent.androidAgentInfo->packageNameWithVersion());
  };
  std::ranges::for_each(accountAgentConfigs, add);
  std::ranges::for_each(payAgentConfigs, add);
  std::ranges::for_each(adAgentConfigs, add);
  std::ranges::for_each(specialAgentConfigs, add);
  std::erase(bundles, "");
  return bundles;
}

std::vector<std::string> SdkConfigBuild::GetSdkWrapperNames() const {
  std::vector<std::string> names = GetSdkWrapperBundles();
  for (std::string& name : names) name.erase(name.find(':'));
  return names;
}

void SdkConfigBuild::Trim() {
  for (std::string* path : {&legacyIcon, &roundIcon, &adptiveForeground, &adptiveBackground, &cornerSign}) {
    *path = Tavimor::Trim(*path);
  }
  SdkConfig::Trim();
}

}  // namespace ViviRor::Config
