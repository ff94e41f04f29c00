#pragma once

#include <functional>

#include "core/result.h"
#include "sdkkit/config/sdk_type.h"

/// The account SDK. It lives on the main thread, and names what its inner namespaces hold without a prefix.
namespace Tavimor::Services::Accounts {

namespace Localize {}
namespace Sdk {}
namespace Utils {}
using namespace Localize;
using namespace Sdk;
using namespace Utils;

using Core::Failure;
using Core::Result;
using ViviRor::Config::UniversalSdkType;

/// May be empty, and then does nothing.
using Action = std::function<void()>;

}  // namespace Tavimor::Services::Accounts
