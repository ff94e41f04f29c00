/*
 * Keeps a list of adapters and tells them when the screen turns between landscape and portrait.
 * `SetUp` creates the manager, `OnCreate` puts it in the runtime's slot, and `OnFrame` compares
 * the screen's shape with the one seen last. Registering, removing and the passes share the list
 * and `next_`, so an adapter may join or leave during a pass.
 */
#include "sdkkit/adapt/adapt_manager.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"

namespace ViviRor {
namespace {

struct ManagerSlot {
  Ref<AdaptManager> Manager;
};

}  // namespace

void AdaptManager::SetUp() {
  const Ref<Node> node = Node::Create("ScreenAdaptManager");
  node->KeepAcrossScenes();
  const Ref<AdaptManager> manager = node->Add<AdaptManager>();
  for (const Ref<Component>& component : Scene::Instance().All<Component>(Search::IncludeInactive)) {
    auto* adapter = dynamic_cast<IAdaptBase*>(&*component);
    if (adapter && component) manager->Register(*adapter);
  }
}

Ref<AdaptManager> AdaptManager::Instance() { return Runtime::Current().Get<ManagerSlot>().Manager; }

bool AdaptManager::IsLandscape() {
  const ScreenInfo screen = Device::Instance().Screen();
  return screen.Height < screen.Width;
}

void AdaptManager::Register(IAdaptBase& adapter) {
  // A duplicate is ignored, and is not told again either.
  if (std::ranges::find(adaptBases, &adapter) != adaptBases.end()) return;
  adaptBases.push_back(&adapter);
  CallFunction(&adapter);
}

void AdaptManager::Remove(IAdaptBase& adapter) {
  const auto found = std::ranges::find(adaptBases, &adapter);
  if (found == adaptBases.end()) return;
  // With `next_` at 3, erasing index 1 moves the adapter at 3 down to 2, so `next_` becomes 2.
  if (static_cast<size_t>(found - adaptBases.begin()) < next_) --next_;  // or the running pass would skip one
  adaptBases.erase(found);
}

void AdaptManager::CallFunction(IAdaptBase* adapter) {
  // For null these are two full passes, so every adapter gets `OnChange` before any gets the
  // second notice.
  OnChange(adapter);
  currentIsLandscape ? OnLandscape(adapter) : OnPortrait(adapter);
}

void AdaptManager::OnCreate() {
  Runtime::Current().Get<ManagerSlot>().Manager = *this;
  currentIsLandscape = IsLandscape();
}

void AdaptManager::OnFrame() {
  const bool landscape = IsLandscape();
  // The new shape is stored before the pass, because `CallFunction` reads it.
  if (std::exchange(currentIsLandscape, landscape) != landscape) CallFunction();
}

void AdaptManager::Tell(IAdaptBase* adapter, void (IAdaptBase::*notice)()) {
  if (adapter) return RunGuarded([&] { (adapter->*notice)(); });

  // By index, so that an adapter which is registered during the pass is reached too.
  for (next_ = 0; next_ < adaptBases.size();) Tell(adaptBases[next_++], notice);
}

}  // namespace ViviRor
