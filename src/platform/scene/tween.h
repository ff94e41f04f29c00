#pragma once

#include <functional>

#include "platform/scene/routine.h"
#include "platform/scene/vectors.h"

namespace Tavimor {

class Component;

enum class Ease { Linear, OutQuad, InOutCirc };

/// What follows a tween's run: nothing, the same run again, or the run backwards and forwards in turn.
enum class Repeat { Never, Restart, BackAndForth };

struct TweenTiming {
  double Seconds = 0;
  double Delay = 0;
  Ease Curve = Ease::OutQuad;
  Repeat Loop = Repeat::Never;
  /// Runs on whatever the time scale is.
  bool Unscaled = false;
};

/// Calls `apply` each frame with the eased progress from 0 to 1, until the run ends or `owner` is destroyed. For a
/// sequence, await each tween's `Done()` in a routine.
Routine Tween(Component& owner, const TweenTiming& timing, std::function<void(float)> apply);

/// Moves `value` from what it is now to `target`. It must be a member of `owner`, of its node, or of something that
/// `owner` holds: `TweenTo(*this, panel_->Scale, Vec3(1), {.Seconds = 0.2})`.
template <typename T>
Routine TweenTo(Component& owner, T& value, std::type_identity_t<T> target, const TweenTiming& timing) {
  return Tween(owner, timing, [&value, from = value, target](float t) { value = from * (1 - t) + target * t; });
}

}  // namespace Tavimor
