#pragma once

#include <mutex>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "sdkkit/common.h"

namespace ViviRor {

/// The base of a component of which the process has one: `class Input : public Singleton<Input>`. Finding or creating
/// it touches the scene, so the first `Inst` belongs on the main thread.
template <typename T>
class Singleton : public Component {
 public:
  /// One that stands in a scene lives and dies with that scene. If there is none, one is made that outlives scenes.
  static T& Inst() {
    Slot& slot = Runtime::Current().Get<Slot>();
    const std::lock_guard lock(slot.Lock);
    if (!slot.Instance) slot.Instance = FindOrCreate();
    return *slot.Instance;
  }

 protected:
  virtual void OnApplicationQuit() {
    if (const Ref<T> instance = std::exchange(Runtime::Current().Get<Slot>().Instance, {})) instance->Owner().Destroy();
  }

 private:
  struct Slot {
    std::recursive_mutex Lock;  // the new component's own hooks may ask for it
    Ref<T> Instance;
  };

  static Ref<T> FindOrCreate() {
    const std::vector<Ref<T>> found = Scene::Instance().All<T>();
    if (found.size() > 1) {
      Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
          "might fix it.");
    }
    if (!found.empty()) return found.front();

    const Ref<Node> node = Node::Create("(singleton) " + FullTypeName(typeid(T)));
    node->KeepAcrossScenes();
    return node->Add<T>();
  }

  void OnQuit() final { OnApplicationQuit(); }
};

}  // namespace ViviRor
