#pragma once

#include "platform/runtime/build_settings.h"

namespace Tavimor::Sandbox {

/// The hosts, keys and ids of the sandbox's build, which the tests use too. None of them protects anything real.
BuildSettings DefaultSettings();

}  // namespace Tavimor::Sandbox
