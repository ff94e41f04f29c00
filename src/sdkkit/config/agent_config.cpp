#include "sdkkit/config/agent_config.h"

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

}  // namespace ViviRor::Config
