#include "core/service/agent_adaptor.h"

#include "base/async/waits.h"
#include "platform/runtime/log.h"

namespace Tavimor::Services::Core {
namespace {

constexpr int kMaxChecks = 30;
constexpr Duration kPause = 500ms;

Task<> CheckUntilReady(Ref<ViviRor::Agent::AgentHub> hub, CancellationToken token) {
  using NotReady = AgentAdaptor::EnsureAgentHubInitializedRetryException;
  for (int check = 1;; ++check) {
    const bool ready = hub->Inited();
    Log::Info("Called and retrying... {}", ready);
    if (ready) co_return;
    Log::Error("agentHub not ready... {}", ready);
    Log::Info("retrying... {}", NotReady().what());
    if (check == kMaxChecks) throw NotReady();
    co_await Delay(kPause, token);
  }
}

Task<bool> WaitForHub(Ref<ViviRor::Agent::AgentHub> hub, CancellationToken token) {
  try {
    co_await CheckUntilReady(std::move(hub), std::move(token));
    co_return true;
  } catch (const CancelledError&) {
    throw;  // the subscriber has left
  } catch (const std::exception&) {
    Log::Exception(std::current_exception());
    co_return false;
  }
}

}  // namespace

AgentAdaptor::AgentAdaptor() : AgentHub(ViviRor::Agent::AgentHub::Instance()) {}

Observable<bool> AgentAdaptor::EnsureInitialized() const {
  return Observable<bool>(std::bind_front(WaitForHub, AgentHub));
}

void AgentAdaptor::Login() const { Log::Info("Login"); }

}  // namespace Tavimor::Services::Core
