#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json/fields.h"
#include "base/ordered_map.h"
#include "sdkkit/config/agent_types.h"
#include "sdkkit/config/sdk_type.h"

namespace ViviRor::Config {

/// Named texts, in the order of the configuration.
using Parameters = OrderedMap<std::string, std::string>;

/// The Android agent that an agent links to.
struct AndroidAgentInfo {
  AndroidAgentType androidAgent = AndroidAgentType::None;
  std::string version;

  /// "group:artifact" and "group:artifact:version" of the agent's Android library; both are empty for `None`.
  std::string GetAndroidPackageName() const;
  std::string packageNameWithVersion() const;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("androidAgent", &AndroidAgentInfo::androidAgent),
                        Json::Field("version", &AndroidAgentInfo::version));
  }
};

/// One ad placement: the game's name for it, and the ad SDK's ids.
struct AdConfig {
  AdType adType = AdType::RewardVideo;
  std::string adName;
  std::string adId;
  std::string sceneId;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("adType", &AdConfig::adType), Json::Field("adName", &AdConfig::adName),
                        Json::Field("adId", &AdConfig::adId), Json::Field("sceneId", &AdConfig::sceneId));
  }
};

/// One channel agent that the hub creates. Each role has a class of its own below.
struct AgentConfig {
  using EngineAgent = std::variant<EngineAccountAgent, EnginePayAgent, EngineAdAgent, EngineSpecialAgent>;

  UniversalSdkType universalType = UniversalSdkType::Unknown;
  std::optional<AndroidAgentInfo> androidAgentInfo;
  /// Sent to the Android agent when it is linked. Absent only where the configuration says null.
  std::optional<Parameters> sdkParams = Parameters();
  /// The list has null in this place, for which the hub creates no agent.
  bool IsAbsent = false;

  virtual ~AgentConfig() = default;

  virtual std::optional<EngineAgent> engineAgentEnum() const { return std::nullopt; }
  /// The name of the class to create; empty when there is none.
  std::string engineAgentName() const;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("universalType", &AgentConfig::universalType),
                        Json::Field("androidAgentInfo", &AgentConfig::androidAgentInfo),
                        Json::Field("sdkParams", &AgentConfig::sdkParams));
  }
};

/// What the four roles share. `kEmptyAgent` is the role's agent that does nothing.
template <typename Self, auto kEmptyAgent>
struct RoleAgentConfig : AgentConfig {
  decltype(kEmptyAgent) engineAgent{};

  /// Stands in for a role that the build leaves without an agent.
  static Self Empty() {
    Self config;
    config.engineAgent = kEmptyAgent;
    config.androidAgentInfo = AndroidAgentInfo();
    return config;
  }

  std::optional<EngineAgent> engineAgentEnum() const override { return engineAgent; }

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("engineAgent", &RoleAgentConfig::engineAgent), AgentConfig::JsonFields());
  }
};

struct AccountAgentConfig : RoleAgentConfig<AccountAgentConfig, EngineAccountAgent::EmptyAccountAgent> {};
struct PayAgentConfig : RoleAgentConfig<PayAgentConfig, EnginePayAgent::EmptyPayAgent> {};
struct SpecialAgentConfig : RoleAgentConfig<SpecialAgentConfig, EngineSpecialAgent::EmptySpecialAgent> {};

struct AdAgentConfig : RoleAgentConfig<AdAgentConfig, EngineAdAgent::EmptyAdAgent> {
  std::vector<AdConfig> ads;

  static constexpr auto JsonFields() {
    return Json::Fields(RoleAgentConfig::JsonFields(), Json::Field("ads", &AdAgentConfig::ads));
  }
};

/// Reads a role's list, in which a null entry must not make the whole configuration unreadable.
template <typename RoleConfig>
struct AgentListConverter {
  static void Read(Json::Node node, std::vector<RoleConfig>& target);
  static void Write(Json::Writer& writer, const std::vector<RoleConfig>& configs);
};

}  // namespace ViviRor::Config

template <std::derived_from<ViviRor::Config::AgentConfig> RoleConfig>
struct Tavimor::Json::Converter<std::vector<RoleConfig>> : ViviRor::Config::AgentListConverter<RoleConfig> {};
