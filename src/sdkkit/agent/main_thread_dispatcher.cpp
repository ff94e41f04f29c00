#include "sdkkit/agent/main_thread_dispatcher.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/runtime/runtime.h"

namespace ViviRor::Sdk::Agent {

/// Two buffers that trade places, so that no action runs under the lock and a steady stream allocates nothing.
struct TavimorMainThreadDispatcher::Queue {
  std::mutex Mutex;
  std::vector<std::function<void()>> CurrentQueue;
  std::vector<std::function<void()>> ExecutionQueue;
  std::atomic<bool> NoUpdate = true;
};

void TavimorMainThreadDispatcher::ExecuteUpdate(std::function<void()> action) {
  Queue& queue = Runtime::Current().Get<Queue>();
  const std::lock_guard lock(queue.Mutex);
  queue.CurrentQueue.push_back(std::move(action));
  queue.NoUpdate = false;
}

void TavimorMainThreadDispatcher::OnCreate() { queue_ = &Runtime::Current().Get<Queue>(); }

void TavimorMainThreadDispatcher::OnFrame() {
  if (queue_->NoUpdate) return;
  {
    const std::lock_guard lock(queue_->Mutex);
    queue_->CurrentQueue.swap(queue_->ExecutionQueue);
    queue_->NoUpdate = true;
  }
  for (const auto& action : queue_->ExecutionQueue) {
    if (action) RunGuarded(action);
  }
  queue_->ExecutionQueue.clear();
}

}  // namespace ViviRor::Sdk::Agent
