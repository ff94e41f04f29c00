#pragma once

#include <functional>

#include "platform/scene/component.h"
#include "sdkkit/common.h"

namespace ViviRor::Sdk::Agent {

/// Runs on the main thread, once a frame, the actions that were posted from any thread. The queue belongs to the
/// process, so actions wait for as long as there is no dispatcher; the agent hub's node carries one.
class TavimorMainThreadDispatcher : public Component {
 public:
  /// Actions run in the order of posting; one posted by another runs in the next frame. An empty one is skipped. The
  /// exception of one is logged, and the rest still run.
  static void ExecuteUpdate(std::function<void()> action);

 private:
  struct Queue;

  void OnCreate() override;
  void OnFrame() override;

  Queue* queue_ = nullptr;  // looked up once, because asking the runtime takes a lock
};

}  // namespace ViviRor::Sdk::Agent
