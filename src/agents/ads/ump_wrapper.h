#pragma once

#include <string>

#include "base/event.h"
#include "sdkkit/config/agent_types.h"

namespace ViviRor::Wrapper {

/// Asks for the user's consent to ads, once in a process. Usable from any thread.
namespace UMPWrapper {

/// An answer is "true" if ads may be requested, else "false".
using Answers = Event<std::string>;

inline constexpr Config::EngineSdkType SdkType = Config::EngineSdkType::UMP;

bool Enable();

/// Raised inside the first `InitAsync` if ads are already allowed, and on a pool thread after the consent form. Answers
/// never overlap, and the last one holds.
Answers& onInitlize();

/// Starts the flow unless it has started, and subscribes `onInit`, which may be empty. A caller that comes late gets
/// the last answer at once; so does one in a build without this wrapper, where it is "true".
void InitAsync(Answers::Handler onInit = nullptr);

bool CanRequestAds();

}  // namespace UMPWrapper

namespace ATTrackingManagerWrapperCS {

/// Asks for the permission to track, which only iOS knows. Here it writes a log line.
void RequestIDFA();

}  // namespace ATTrackingManagerWrapperCS
}  // namespace ViviRor::Wrapper
