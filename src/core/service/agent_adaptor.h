#pragma once

#include "base/async/observable.h"
#include "platform/scene/ref.h"
#include "sdkkit/agent/agent_hub.h"

namespace Tavimor::Services::Core {

/// Waits for the agent hub, which the Android side reports ready some time after the start. Main thread only.
class AgentAdaptor {
 public:
  class EnsureAgentHubInitializedRetryException : public Error {
   public:
    EnsureAgentHubInitializedRetryException() : Error("EnsureAgentHubInitializedRetryException") {}
  };

  /// Creates the hub if there is none yet.
  AgentAdaptor();

  /// Whether the hub is ready by the last of 30 checks, which are half a second apart. It never fails.
  Observable<bool> EnsureInitialized() const;
  void Login() const;

  Ref<ViviRor::Agent::AgentHub> AgentHub;
};

}  // namespace Tavimor::Services::Core
