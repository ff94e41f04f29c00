/*
 * Gives a node one scale for landscape and another for portrait. `OnCreate` notes the orientation,
 * `OnStart` applies the first scale without raising the event, and `OnFrame` acts only on a
 * change.
 */
#include "sdkkit/adapt/screen_adapt_component.h"

#include "platform/scene/fields.h"
#include "sdkkit/adapt/adapt_manager.h"

namespace ViviRor {
namespace {

// Any value other than `AutoRotation` and the two landscape ones counts as portrait.
bool IsLandscape(ScreenOrientation orientation) {
  using enum ScreenOrientation;
  if (orientation == AutoRotation) return AdaptManager::IsLandscape();
  return orientation == LandscapeLeft || orientation == LandscapeRight;
}

}  // namespace

void ScreenAdaptComponent::DeclareFields(Fields& fields) {
  fields.Add("scaleOfLandScape", scaleOfLandScape).Add("scaleOfPortrait", scaleOfPortrait);
}

void ScreenAdaptComponent::OnCreate() { mCurrentScreenOrientation = Device::Instance().Screen().Orientation; }

void ScreenAdaptComponent::OnFrame() {
  const auto reported = Device::Instance().Screen().Orientation;
  if (std::exchange(mCurrentScreenOrientation, reported) == reported) return;
  // Listeners already see the new `ScreenOrientation()`, but still the old `currentLocalScale`.
  onOrientationChange.Raise(reported);
  ApplyScale();
}

void ScreenAdaptComponent::ApplyScale() {
  currentLocalScale = IsLandscape(mCurrentScreenOrientation) ? scaleOfLandScape : scaleOfPortrait;
  Owner().Scale = currentLocalScale;
}

}  // namespace ViviRor
