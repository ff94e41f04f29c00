#pragma once

#include <optional>
#include <string>

#include "sdkkit/config/agent_types.h"

// The Java classes that tell the ad SDK about the device and the user. A build may lack either. Usable from any thread.
namespace ViviRor::Wrapper {

/// The device's advertising identifier in China builds.
namespace AndroidOAIDWrapper {

inline constexpr Config::EngineSdkType SdkType = Config::EngineSdkType::AndroidOAID;

bool Enable();
bool Ready();
/// Starts the Java side, whether or not the wrapper is enabled. A failure is logged, and not tried again.
void Init();
/// Asks the Java side each time. Nothing unless the wrapper is ready and the class exists.
std::optional<std::string> GetOAID();

}  // namespace AndroidOAIDWrapper

namespace UmpBridge {

inline constexpr int kNoDecision = -1;
inline constexpr int kDenied = 0;
inline constexpr int kAccepted = 1;

/// The user's answer under the GDPR. Every failure gives `kNoDecision`.
int GetGDPRState();

}  // namespace UmpBridge
}  // namespace ViviRor::Wrapper
