#pragma once

#include "base/event.h"
#include "platform/device/device.h"
#include "platform/scene/component.h"
#include "sdkkit/common.h"

namespace ViviRor {

/// Scales its node by the orientation that the device reports; it needs no `AdaptManager`. While the device reports
/// neither landscape nor portrait, the shape of the screen decides. Main thread only.
class ScreenAdaptComponent : public Component {
 public:
  Vec3 scaleOfLandScape{1};
  Vec3 scaleOfPortrait{1};
  /// The scale that was applied last.
  Vec3 currentLocalScale{1};
  /// Raised before the new scale is applied.
  Event<Tavimor::ScreenOrientation> onOrientationChange;

  /// The orientation that was seen last.
  Tavimor::ScreenOrientation ScreenOrientation() const { return mCurrentScreenOrientation; }

  void DeclareFields(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnStart() override { ApplyScale(); }
  void OnFrame() override;
  void Release() override { onOrientationChange.Clear(); }
  void ApplyScale();

  Tavimor::ScreenOrientation mCurrentScreenOrientation = Tavimor::ScreenOrientation::LandscapeLeft;
};

}  // namespace ViviRor
