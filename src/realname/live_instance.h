#pragma once

#include <string>

#include "platform/runtime/runtime.h"
#include "platform/scene/component.h"

namespace Tavimor::RealName {

/// Holds the process's one component of type `T`, which tests false before its creation and after its destruction. Main
/// thread only.
template <typename T>
struct LiveInstance {
  static Ref<T>& Get() { return Runtime::Current().Get<LiveInstance>().Instance; }

  /// Creates it when there is none, on a node of its own that outlives scenes.
  static T& GetOrCreate(std::string_view nodeName) {
    Ref<T>& instance = Get();
    if (!instance) {
      const Ref<Node> node = Node::Create(std::string(nodeName));
      node->KeepAcrossScenes();
      instance = node->Add<T>();
    }
    return *instance;
  }

  Ref<T> Instance;
};

}  // namespace Tavimor::RealName
