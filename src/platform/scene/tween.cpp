#include "platform/scene/tween.h"

#include <cmath>

#include "platform/runtime/frame_waits.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/component.h"

namespace Tavimor {
namespace {

double Eased(Ease curve, double t) {
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (1 + std::sqrt(1 - 4 * (1 - t) * (1 - t))) / 2;
  }
  return t;
}

/// Where in its run a tween stands after `runs` times its duration.
double Progress(Repeat loop, double runs) {
  return loop == Repeat::BackAndForth ? 1 - std::abs(1 - std::fmod(runs, 2)) : std::fmod(runs, 1);
}

Task<> Animate(TweenTiming timing, std::function<void(float)> apply, CancellationToken token) {
  // Frame times that add up to the duration must end the run, however their sum is rounded.
  constexpr double kSlack = 1e-6;
  const bool ends = timing.Loop == Repeat::Never || timing.Seconds <= 0;
  const FrameTime& time = Runtime::Current().Time();
  const double& now = timing.Unscaled ? time.UnscaledTime : time.Time;
  const double start = now + timing.Delay;
  while (true) {
    co_await NextFrame(token);
    const double elapsed = now - start;
    if (ends && elapsed + kSlack >= timing.Seconds) break;
    if (elapsed >= 0) apply(static_cast<float>(Eased(timing.Curve, Progress(timing.Loop, elapsed / timing.Seconds))));
  }
  apply(1);
}

}  // namespace

Routine Tween(Component& owner, const TweenTiming& timing, std::function<void(float)> apply) {
  return {owner.WhileAlive(), [&](CancellationToken token) { return Animate(timing, std::move(apply), token); }};
}

}  // namespace Tavimor
