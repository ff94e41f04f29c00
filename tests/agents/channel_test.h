#pragma once

#include <gmock/gmock.h>

#include "agents/register.h"
#include "support/rows.h"
#include "support/test_hub.h"

namespace Tavimor::Testing {

/// A process whose hub has channel agents, over a recording Android side.
class ChannelTest : public testing::Test {
 protected:
  using Texts = std::vector<std::string>;

  /// Starts a new process, with `config` and these agents.
  void Start(const std::vector<TestAgent>& agents, TestHub::Stage stage = TestHub::Stage::Inited) {
    if (hub_) runtime.Restart();
    ViviRor::RegisterAgents();
    hub_.emplace(runtime, agents, config, stage);
  }

  TestHub& Hub() { return *hub_; }

  TestRuntime runtime;
  ViviRor::Config::GameConfig config = DefaultGameConfig();

 private:
  std::optional<TestHub> hub_;
};

}  // namespace Tavimor::Testing
