#pragma once

#include <string>
#include <vector>

#include "sdkkit/agent/agent_hub.h"
#include "support/configuration.h"
#include "support/recording_android.h"
#include "support/test_runtime.h"

namespace Tavimor::Testing {

/// An agent for `TestHub`: `{EnginePayAgent::AndroidPayAgent, UniversalSdkType::XiaoMi}`.
struct TestAgent {
  ViviRor::Config::AgentConfig::EngineAgent Class;
  ViviRor::Config::UniversalSdkType Type{};
  ViviRor::Config::Parameters Params;
  std::vector<ViviRor::Config::AdConfig> Ads;
};

/// The SDK kit, started over a `RecordingAndroid`, with a hub whose agents are linked and ready:
///
///   TestHub hub(runtime, {{EngineAccountAgent::AndroidAccountAgent, UniversalSdkType::TapTap}});
///   hub.Reply(hub->Account(), "callLogin", "recvLogin", "payload");
///
/// Register further agent classes before it. An agent's counterpart bears the name of the agent's node.
class TestHub {
 public:
  using Agent = Ref<ViviRor::Agent::SdkAgent>;

  /// How far the start goes.
  enum class Stage { Created, Linked, Inited };

  /// `config`, with `agents` added to it, is packed as the app's configuration, which nothing may have read yet.
  explicit TestHub(TestRuntime& runtime, const std::vector<TestAgent>& agents = {},
                   ViviRor::Config::GameConfig config = DefaultGameConfig(), Stage stage = Stage::Inited);

  /// Starts in the same way again, after a restart of the runtime.
  void Start(Stage stage = Stage::Inited);
  /// The two later stages, for a test that stopped before them.
  void Link();
  void FinishInit();

  ViviRor::Agent::AgentHub* operator->() const { return &ViviRor::Agent::AgentHub::Instance(); }
  const RecordingAndroid& Android() const { return android_; }

  /// Sends a message as the Android side does, and runs the frame that delivers it.
  void Send(const Agent& agent, std::string message, std::string argument = {});
  void SendToHub(std::string message, std::string argument = {});

  /// From now on the agent's counterpart answers each call of `method` with this message, in the next frame.
  void Reply(const Agent& agent, const std::string& method, std::string message, std::string argument = {}) const;
  /// From now on `method` of the agent's counterpart returns `result`.
  void Answer(const Agent& agent, const std::string& method, Android::JavaValue result) const;

  /// What the agent's counterpart has been asked since the start, as `JavaCall::ToString` writes it. The calls of the
  /// start itself are listed only when it stopped short of `Stage::Inited`.
  std::vector<std::string> Calls(const Agent& agent) const { return android_.Calls(agent->Owner().Name()); }

 private:
  TestRuntime& runtime_;
  RecordingAndroid android_;
};

}  // namespace Tavimor::Testing
