#pragma once

#include <functional>

#include "platform/scene/vectors.h"

// The common easing equations, for the game's own animations. They are pure, and so usable from any thread.
namespace Tavimor::Services::Accounts::Sdk::UI::Tween {

/// The value at a time of a motion that starts at `initialValue` and changes by `totalChange` over `duration`.
using Equation = float(float current, float initialValue, float totalChange, float duration);
using Ease = std::function<Equation>;
/// Anything that can be evaluated at a time, such as a keyframed curve.
using AnimationCurve = std::function<float(float time)>;

enum class EaseStyle {
  Linear,
  LinearEaseIn,
  LinearEaseOut,
  LinearEaseInOut,
  BackEaseIn,
  BackEaseOut,
  BackEaseInOut,
  BounceEaseIn,
  BounceEaseOut,
  BounceEaseInOut,
  CircleEaseIn,
  CircleEaseOut,
  CircleEaseInOut,
  CubicEaseIn,
  CubicEaseOut,
  CubicEaseInOut,
  ElasticEaseIn,
  ElasticEaseOut,
  ElasticEaseInOut,
  ExpoEaseIn,
  ExpoEaseOut,
  ExpoEaseInOut,
  QuadEaseIn,
  QuadEaseOut,
  QuadEaseInOut,
  QuartEaseIn,
  QuartEaseOut,
  QuartEaseInOut,
  QuintEaseIn,
  QuintEaseOut,
  QuintEaseInOut,
  SineEaseIn,
  SineEaseOut,
  SineEaseInOut,
  StrongEaseIn,
  StrongEaseOut,
  StrongEaseInOut
};

namespace ConcreteEaseMethods {

Equation LinearEaseNone, LinearEaseIn, LinearEaseOut, LinearEaseInOut;
Equation BackEaseIn, BackEaseOut, BackEaseInOut;
Equation BounceEaseIn, BounceEaseOut, BounceEaseInOut;
Equation CircleEaseIn, CircleEaseOut, CircleEaseInOut;
Equation CubicEaseIn, CubicEaseOut, CubicEaseInOut;
Equation ElasticEaseIn, ElasticEaseOut, ElasticEaseInOut;
Equation ExpoEaseIn, ExpoEaseOut, ExpoEaseInOut;
Equation QuadEaseIn, QuadEaseOut, QuadEaseInOut;
Equation QuartEaseIn, QuartEaseOut, QuartEaseInOut;
Equation QuintEaseIn, QuintEaseOut, QuintEaseInOut;
Equation SineEaseIn, SineEaseOut, SineEaseInOut;
Equation StrongEaseIn, StrongEaseOut, StrongEaseInOut;

/// `s` is the overshoot.
float BackEaseInFull(float t, float b, float c, float d, float s);
float BackEaseOutFull(float t, float b, float c, float d, float s);
float BackEaseInOutFull(float t, float b, float c, float d, float s);

/// `a` is the amplitude and `p` the period; zero chooses the usual one.
float ElasticEaseInFull(float t, float b, float c, float d, float a, float p);
float ElasticEaseOutFull(float t, float b, float c, float d, float a, float p);
float ElasticEaseInOutFull(float t, float b, float c, float d, float a, float p);

}  // namespace ConcreteEaseMethods

namespace EaseMethods {

/// Each equation is an `Ease` as it stands: `EasedLerp(EaseMethods::QuadEaseIn, 2, 6, t)`.
using namespace ConcreteEaseMethods;

/// Empty for a number that is no style.
Ease GetEase(EaseStyle style);
float EasedLerp(const Ease& ease, float from, float to, float t);

/// The curve at the current time, whatever the other arguments.
Ease FromAnimationCurve(AnimationCurve curve);
/// The curve stretched over the duration. Both read their third argument as the end value, not as the change.
Ease FromScalingAnimationCurve(AnimationCurve curve);
Ease FromVerticalScalingAnimationCurve(AnimationCurve curve);
Ease CubicBezier(float p0, float p1, float p2, float p3);

/// An ease that overshoots takes a vector beyond `end`, but not a rotation.
Vec2 EaseVector2(const Ease& ease, Vec2 start, Vec2 end, float t, float dur);
Vec3 EaseVector3(const Ease& ease, Vec3 start, Vec3 end, float t, float dur);
glm::vec4 EaseVector4(const Ease& ease, const glm::vec4& start, const glm::vec4& end, float t, float dur);
glm::quat EaseQuaternion(const Ease& ease, const glm::quat& start, const glm::quat& end, float t, float dur);

}  // namespace EaseMethods
}  // namespace Tavimor::Services::Accounts::Sdk::UI::Tween
