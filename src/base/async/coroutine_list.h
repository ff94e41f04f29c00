#pragma once

#include <mutex>
#include <unordered_set>

namespace Tavimor::Detail {

class TaskCore;

/// The tasks whose coroutines have begun and not ended. A suspended coroutine and the object that it works for often
/// hold each other; at shutdown this list is the only way to reach them.
class CoroutineList {
 public:
  std::mutex mutex;
  std::unordered_set<TaskCore*> running;
};

}  // namespace Tavimor::Detail
