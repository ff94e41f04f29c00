#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "sdkkit/common.h"

namespace ViviRor {

/// Something that follows the screen between landscape and portrait.
class IAdaptBase {
 public:
  virtual ~IAdaptBase() = default;

  virtual void OnChange() = 0;
  virtual void OnLandscape() = 0;
  virtual void OnPortrait() = 0;
};

/// Watches the shape of the screen and tells the registered adapters when it changes. Main thread only.
class AdaptManager : public Component {
 public:
  /// The start-up hook, for after the first scene has loaded. It also registers the adapters of that scene.
  static void SetUp();
  /// Empty before `SetUp`.
  static Ref<AdaptManager> Instance();
  /// A square screen counts as portrait.
  static bool IsLandscape();

  /// Brings a new adapter up to date at once. It must be removed before it goes away.
  void Register(IAdaptBase& adapter);
  void Remove(IAdaptBase& adapter);

  /// Each tells one adapter, or every one for null. `CallFunction` is `OnChange`, then whichever of the other two fits
  /// the screen. The exception of an adapter is logged, and the others are still told.
  void CallFunction(IAdaptBase* adapter = nullptr);
  void OnChange(IAdaptBase* adapter = nullptr) { Tell(adapter, &IAdaptBase::OnChange); }
  void OnLandscape(IAdaptBase* adapter = nullptr) { Tell(adapter, &IAdaptBase::OnLandscape); }
  void OnPortrait(IAdaptBase* adapter = nullptr) { Tell(adapter, &IAdaptBase::OnPortrait); }

 private:
  void OnCreate() override;
  void OnFrame() override;
  void Tell(IAdaptBase* adapter, void (IAdaptBase::*notice)());

  std::vector<IAdaptBase*> adaptBases;
  size_t next_ = 0;  // whom a pass over all adapters tells next
  bool currentIsLandscape = false;
};

}  // namespace ViviRor
