#include "sdkkit/config/agent_config.h"

#include "base/json/json.h"
#include "base/text.h"

namespace ViviRor::Config {

std::string AndroidAgentInfo::GetAndroidPackageName() const {
  return androidAgent == AndroidAgentType::None ? "" : "com.tavimor.sdk.agent:" + ToLower(EnumName(androidAgent));
}

std::string AndroidAgentInfo::packageNameWithVersion() const {
  const std::string name = GetAndroidPackageName();
  return name.empty() ? "" : name + ":" + version;
}

std::string AgentConfig::engineAgentName() const {
  const std::optional<EngineAgent> agent = engineAgentEnum();
  return agent ? std::visit([](auto value) { return EnumName(value); }, *agent) : "";
}

template <typename RoleConfig>
void AgentListConverter<RoleConfig>::Read(Json::Node node, std::vector<RoleConfig>& target) {
  target.clear();
  for (const auto& entry : node.As<std::vector<std::optional<RoleConfig>>>()) {
    target.emplace_back(entry.value_or(RoleConfig())).IsAbsent = !entry;
  }
}

template <typename RoleConfig>
void AgentListConverter<RoleConfig>::Write(Json::Writer& writer, const std::vector<RoleConfig>& configs) {
  writer.BeginArray();
  for (const RoleConfig& config : configs) config.IsAbsent ? writer.Null() : writer.Put(config);
  writer.EndArray();
}

template struct AgentListConverter<AccountAgentConfig>;
template struct AgentListConverter<PayAgentConfig>;
template struct AgentListConverter<AdAgentConfig>;
template struct AgentListConverter<SpecialAgentConfig>;

}  // namespace ViviRor::Config
