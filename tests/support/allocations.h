#pragma once

#include <functional>

namespace Tavimor::Testing {

/// How often `work` allocates on the calling thread.
int CountAllocations(const std::function<void()>& work);

}  // namespace Tavimor::Testing
