#pragma once

namespace Tavimor {}

/// The game's shell and its facade name what they use of the library without a prefix.
namespace Zell {
using namespace Tavimor;
}

namespace Generated::TavimorSdkClient {
using namespace Tavimor;
}
