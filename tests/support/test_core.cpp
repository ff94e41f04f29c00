/*
 * Builds the service core over the hub and the scripted back-end, at construction and again after
 * a restart. The hub comes first in both, and the core is initialised before either returns.
 */
#include "support/test_core.h"

#include "sdkkit/config/sdk_config_manager.h"

namespace Tavimor::Testing {

TestCore::TestCore(TestRuntime& runtime, const std::vector<TestAgent>& agents, ViviRor::Config::GameConfig config)
    : runtime_(runtime), backend_(runtime, kEndpoint), hub_(runtime, agents, std::move(config)) {
  Android().Answer("android.os.Build$VERSION", "SDK_INT", 34);
  MakeCore();
}

void TestCore::Start() {
  hub_.Start();
  MakeCore();
}

void TestCore::MakeCore() {
  const auto core = std::make_shared<Core>(kEndpoint, "English", ViviRor::Config::SdkConfigManager::gameConfig());
  core->Context->PrepareHttpClient(core->HttpClient())->SetTimeout(kTimeout);
  runtime_->Provide<Core>(core);
  // Kept weakly, so that the runtime's shutdown can destroy the core.
  core_ = core;
  runtime_.Await(core->EnsureInitialized());
}

}  // namespace Tavimor::Testing
