#pragma once

namespace Tavimor {}

/// The SDK kit. It names what it uses of the base library and the platform without a prefix.
namespace ViviRor {
using namespace Tavimor;
}
