#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdkkit/config/game_config.h"

// What the packaging tool asks of the configuration model. Nothing at run time uses it. Main thread only.
namespace ViviRor::Config {

/// All of a game's distros in one record.
struct GameConfigsFromRemote {
  std::string Id;
  std::string Name;
  std::string Version;
  std::vector<DistroInfo> Distros;

  static constexpr auto JsonFields() {
    using Self = GameConfigsFromRemote;
    return Json::Fields(Json::Field("id", &Self::Id), Json::Field("name", &Self::Name),
                        Json::Field("version", &Self::Version), Json::Field("distros", &Self::Distros));
  }
};

BOOST_DEFINE_ENUM_CLASS(EiOSArea, iOS_CN, iOS_HK, iOS_MO, iOS_TW, iOS_OverSea)
void JsonByName(EiOSArea);

/// Names the configuration of an iOS build for one area.
struct iOSConfigData {
  EiOSArea Local = EiOSArea::iOS_CN;
  std::string ConfigName;
  std::string TitleName;
  int index = 0;

  static constexpr auto JsonFields() {
    using Self = iOSConfigData;
    return Json::Fields(Json::Field("Local", &Self::Local), Json::Field("ConfigName", &Self::ConfigName),
                        Json::Field("TitleName", &Self::TitleName), Json::Field("index", &Self::index));
  }
};

/// The packaging settings of one SDK wrapper, cached in the data folder.
struct EngineSdkConfig {
  EngineSdkType sdkType = EngineSdkType::None;
  /// The Android libraries that the wrapper needs.
  std::vector<std::string> gradleDependencies;

  static std::filesystem::path CachePath();
  static std::filesystem::path CacheFile();

  static std::optional<EngineSdkConfig> GetConfig(EngineSdkType type);
  /// Reads the cache anew and writes it back, creating it where it is missing.
  static void CacheConfigBeforeBuild();

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("sdkType", &EngineSdkConfig::sdkType),
                        Json::Field("gradleDependencies", &EngineSdkConfig::gradleDependencies));
  }
};

/// The tags that the tool's editor offers.
struct ChannelTagsGUIAttribute {
  static std::vector<std::string> Tags();
  /// Ignores letter case; -1 for an unknown tag.
  static int GetTagIndex(std::string_view tag);
};

/// A mark that the tool can print as it is declared, such as `[RequireSdkParamAttribute("appId", "appKey")]`.
struct IGetDeclareCode {
  virtual ~IGetDeclareCode() = default;
  virtual std::string GetDeclareCode() const = 0;
};

namespace Detail {

std::string DeclaredItem(const std::string& key);
std::string DeclaredItem(AndroidAgentType agent);
std::string DeclaredItem(EngineSdkType sdk);
std::string Declaration(const IGetDeclareCode& mark, const std::vector<std::string>& items);

}  // namespace Detail

/// A mark that lists what a build must have as well.
template <typename Item>
struct ListAttribute : IGetDeclareCode {
  std::vector<Item> Items;

  ListAttribute(std::initializer_list<Item> items) : Items(items) {}

  std::string GetDeclareCode() const override {
    std::vector<std::string> texts;
    for (const Item& item : Items) texts.push_back(Detail::DeclaredItem(item));
    return Detail::Declaration(*this, texts);
  }
};

struct RequireAppParamAttribute : ListAttribute<std::string> {
  using ListAttribute::ListAttribute;
};
/// The app parameters that a switch adds: key, value, key, value.
struct ToggleDefaultAppParamAttribute : ListAttribute<std::string> {
  using ListAttribute::ListAttribute;
};
struct RequireSdkParamAttribute : ListAttribute<std::string> {
  using ListAttribute::ListAttribute;
};
struct ManifestValueAttribute : ListAttribute<std::string> {
  using ListAttribute::ListAttribute;
};
struct ManifestPlaceholdersAttribute : ListAttribute<std::string> {
  using ListAttribute::ListAttribute;
};
struct RequireAndroidAttribute : ListAttribute<AndroidAgentType> {
  using ListAttribute::ListAttribute;
};
struct RequireEngineSdkAttribute : ListAttribute<EngineSdkType> {
  using ListAttribute::ListAttribute;
};

/// The keys that `sdkParams` must have: those of the agent, then those of its Android agent.
RequireSdkParamAttribute RequiredSdkParams(const AgentConfig& agent);

}  // namespace ViviRor::Config
