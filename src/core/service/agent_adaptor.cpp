#include "core/service/agent_adaptor.h"

#include "base/async/waits.h"
#include "platform/runtime/log.h"

namespace Tavimor::Services::Core {
namespace {

constexpr int kMaxChecks = 30;
constexpr Duration kPause = 500ms;

Task<bool> WaitForHub(Ref<ViviRor::Agent::AgentHub> hub, CancellationToken token) {
  const AgentAdaptor::EnsureAgentHubInitializedRetryException notReady;
  for (int check = 1;; ++check) {
    const bool ready = hub->Inited();
    Log::Info("Called and retrying... {}", ready);
    if (ready) co_return true;
    Log::Error("agentHub not ready... {}", ready);
    Log::Info("retrying... {}", notReady.what());
    if (check == kMaxChecks) break;
    co_await Delay(kPause, token);
  }
  Log::Exception(std::make_exception_ptr(notReady));
  co_return false;
}

}  // namespace

AgentAdaptor::AgentAdaptor() : AgentHub(ViviRor::Agent::AgentHub::Instance()) {}

Observable<bool> AgentAdaptor::EnsureInitialized() const {
  return Observable<bool>(std::bind_front(WaitForHub, AgentHub));
}

void AgentAdaptor::Login() const { Log::Info("Login"); }

}  // namespace Tavimor::Services::Core
