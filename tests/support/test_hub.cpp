/*
 * Packs the test's agents into the game configuration, then starts the SDK kit over the recording
 * Android side. The hub advances from created to linked to initialised through scene messages of
 * the kind that Android would send. A posted message waits for a frame, so the methods that send
 * one also run a frame, whereas a scripted reply leaves that to the test.
 */
#include "support/test_hub.h"

#include "platform/scene/scene.h"
#include "sdkkit/register.h"

namespace Tavimor::Testing {

using namespace ViviRor::Config;
using ViviRor::Agent::AgentHub;
using ViviRor::Agent::SdkAgent;

namespace {

// The constructor offers each agent to all four roles. The class held in the variant decides: only
// a list whose `engineAgent` has that type gets an entry, and the others return at once.
template <typename RoleConfig>
void AddIfOfRole(std::vector<RoleConfig>& role, const TestAgent& agent, AndroidAgentType counterpart) {
  const auto* name = std::get_if<decltype(RoleConfig::engineAgent)>(&agent.Class);
  if (!name) return;
  RoleConfig& config = role.emplace_back();
  config.engineAgent = *name;
  config.universalType = agent.Type;
  config.sdkParams = agent.Params;
  config.androidAgentInfo = AndroidAgentInfo{.androidAgent = counterpart};
  // Checked at compile time, so the other role configurations need no `ads` member.
  if constexpr (std::is_same_v<RoleConfig, AdAgentConfig>) config.ads = agent.Ads;
}

/// The names of the nodes of the agents that have a counterpart, in the order in which the hub links them.
std::vector<std::string> NamesToLink() {
  std::vector<std::string> names;
  for (const auto& agent : AgentHub::Instance().GetAgents<SdkAgent>()) {
    // An agent with an empty Android name has no counterpart, and is left out of both linking and
    // initialisation.
    if (!AgentHub::GetAndroidAgentName(*agent).empty()) names.push_back(agent->Owner().Name());
  }
  return names;
}

}  // namespace

TestHub::TestHub(TestRuntime& runtime, const std::vector<TestAgent>& agents, GameConfig config, Stage stage)
    : runtime_(runtime) {
  SdkConfigBuild& build = config.Distro.BuildConfig;
  for (const TestAgent& agent : agents) {
    AddIfOfRole(build.accountAgentConfigs, agent, AndroidAgentType::XiaoMiAccount);
    AddIfOfRole(build.payAgentConfigs, agent, AndroidAgentType::XiaoMiPay);
    AddIfOfRole(build.adAgentConfigs, agent, AndroidAgentType::XiaoMiAd);
    AddIfOfRole(build.specialAgentConfigs, agent, AndroidAgentType::XiaoMiSpecial);
  }
  PackGameConfig(runtime, config);
  Start(stage);
}

void TestHub::Start(Stage stage) {
  android_.Install();
  ViviRor::RegisterSdkKit();
  AgentHub::CreateHubOnStart();
  // Stages compare in their declared order, so asking for `Inited` also links.
  if (stage >= Stage::Linked) Link();
  if (stage >= Stage::Inited) {
    FinishInit();
    android_.ClearCalls();
  }
}

void TestHub::Link() {
  std::vector<Android::JavaObject> counterparts;
  for (std::string& name : NamesToLink()) counterparts.push_back(android_.Object(std::move(name)));
  // Must be in place before the message below, whose frame makes the hub ask. Each call hands out
  // the next counterpart and wraps round: with two, the indices go 0, 1, 0. The counter is on the
  // heap because the lambda cannot change its own captures.
  android_.On("activity", "getUnlinkAgent", [counterparts, handed_out = std::make_shared<size_t>()](const auto&) {
    return counterparts.at((*handed_out)++ % counterparts.size());
  });
  SendToHub("recvAndroidAgentCreated");
}

void TestHub::FinishInit() {
  for (const std::string& name : NamesToLink()) Scene::Post("AgentHub/" + name, "recvSdkInitSuccess");
  runtime_.Frame();
}

void TestHub::Send(const Agent& agent, std::string message, std::string argument) {
  Scene::Post(agent->Owner().Path(), std::move(message), std::move(argument));
  runtime_.Frame();
}

void TestHub::SendToHub(std::string message, std::string argument) {
  Scene::Post("AgentHub", std::move(message), std::move(argument));
  runtime_.Frame();
}

void TestHub::Reply(const Agent& agent, const std::string& method, std::string message, std::string argument) const {
  android_.On(
      agent->Owner().Name(), method,
      [path = agent->Owner().Path(), message = std::move(message), argument = std::move(argument)](const auto&) {
        // Only queues the message, so the caller of `method` gets its empty result before the
        // reply is delivered. The path was copied at registration, so the agent reference need not
        // outlive `Reply`.
        Scene::Post(path, message, argument);
        return Android::JavaValue();
      });
}

void TestHub::Answer(const Agent& agent, const std::string& method, Android::JavaValue result) const {
  android_.Answer(agent->Owner().Name(), method, std::move(result));
}

}  // namespace Tavimor::Testing
