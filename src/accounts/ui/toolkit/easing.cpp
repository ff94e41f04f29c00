#include "accounts/ui/toolkit/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace Tavimor::Services::Accounts::Sdk::UI::Tween {
namespace {

constexpr float k2Pi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kOvershoot = 1.70158f;

// These four are computed in double precision, and all else in single.
float Sin(double x) { return static_cast<float>(std::sin(x)); }
float Cos(double x) { return static_cast<float>(std::cos(x)); }
float Asin(double x) { return static_cast<float>(std::asin(x)); }
float Exp2(double x) { return static_cast<float>(std::exp2(x)); }

/// `factor` times `t` to the power of `n`, multiplied from the left.
float TimesPower(float factor, float t, int n) {
  while (n-- > 0) factor *= t;
  return factor;
}

float PowerIn(int n, float t, float b, float c, float d) { return TimesPower(c, t / d, n) + b; }
float PowerOut(int n, float t, float b, float c, float d) { return c * (1 - TimesPower(1, 1 - t / d, n)) + b; }
float PowerInOut(int n, float t, float b, float c, float d) {
  t /= d / 2;
  return t < 1 ? TimesPower(c / 2, t, n) + b : c / 2 * (2 - TimesPower(1, 2 - t, n)) + b;
}

/// The swing of an elastic ease at `t` durations from where it is widest. It grows or fades by the sign of `rate`.
float Swing(float t, float rate, float c, float d, float a, float p) {
  const bool usual = a == 0 || a < std::abs(c);
  const float shift = usual ? p / 4 : p / k2Pi * Asin(c / a);
  return (usual ? c : a) * Exp2(rate * t) * Sin((t * d - shift) * k2Pi / p);
}

template <typename Vector>
Vector EaseVector(const Ease& ease, const Vector& start, const Vector& end, float t, float dur) {
  return start + (end - start) * ease(t, 0, 1, dur);
}

}  // namespace

namespace ConcreteEaseMethods {

float LinearEaseNone(float t, float b, float c, float d) { return c * t / d + b; }
float LinearEaseIn(float t, float b, float c, float d) { return LinearEaseNone(t, b, c, d); }
float LinearEaseOut(float t, float b, float c, float d) { return LinearEaseNone(t, b, c, d); }
float LinearEaseInOut(float t, float b, float c, float d) { return LinearEaseNone(t, b, c, d); }

float QuadEaseIn(float t, float b, float c, float d) { return PowerIn(2, t, b, c, d); }
float QuadEaseOut(float t, float b, float c, float d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
float QuadEaseInOut(float t, float b, float c, float d) {
  t /= d / 2;
  return t < 1 ? c / 2 * t * t + b : -c / 2 * ((t - 1) * (t - 3) - 1) + b;
}

float CubicEaseIn(float t, float b, float c, float d) { return PowerIn(3, t, b, c, d); }
float CubicEaseOut(float t, float b, float c, float d) { return PowerOut(3, t, b, c, d); }
float CubicEaseInOut(float t, float b, float c, float d) { return PowerInOut(3, t, b, c, d); }

float QuartEaseIn(float t, float b, float c, float d) { return PowerIn(4, t, b, c, d); }
float QuartEaseOut(float t, float b, float c, float d) { return PowerOut(4, t, b, c, d); }
float QuartEaseInOut(float t, float b, float c, float d) { return PowerInOut(4, t, b, c, d); }

float QuintEaseIn(float t, float b, float c, float d) { return PowerIn(5, t, b, c, d); }
float QuintEaseOut(float t, float b, float c, float d) { return PowerOut(5, t, b, c, d); }
float QuintEaseInOut(float t, float b, float c, float d) { return PowerInOut(5, t, b, c, d); }

float StrongEaseIn(float t, float b, float c, float d) { return QuintEaseIn(t, b, c, d); }
float StrongEaseOut(float t, float b, float c, float d) { return QuintEaseOut(t, b, c, d); }
float StrongEaseInOut(float t, float b, float c, float d) { return QuintEaseInOut(t, b, c, d); }

float BackEaseIn(float t, float b, float c, float d) { return BackEaseInFull(t, b, c, d, kOvershoot); }
float BackEaseOut(float t, float b, float c, float d) { return BackEaseOutFull(t, b, c, d, kOvershoot); }
float BackEaseInOut(float t, float b, float c, float d) { return BackEaseInOutFull(t, b, c, d, kOvershoot); }

float BackEaseInFull(float t, float b, float c, float d, float s) {
  t /= d;
  return c * t * t * ((s + 1) * t - s) + b;
}

float BackEaseOutFull(float t, float b, float c, float d, float s) {
  t = t / d - 1;
  return c * (t * t * ((s + 1) * t + s) + 1) + b;
}

float BackEaseInOutFull(float t, float b, float c, float d, float s) {
  s *= 1.525f;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

float BounceEaseIn(float t, float b, float c, float d) { return c - BounceEaseOut(d - t, 0, c, d) + b; }

float BounceEaseOut(float t, float b, float c, float d) {
  t /= d;
  const auto arc = [=](float centre, float offset) { return c * (7.5625f * (t - centre) * (t - centre) + offset) + b; };
  if (t < 1 / 2.75f) return arc(0, 0);
  if (t < 2 / 2.75) return arc(1.5f / 2.75f, 0.75f);  // compared in double precision
  if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
  return arc(2.625f / 2.75f, 0.984375f);
}

float BounceEaseInOut(float t, float b, float c, float d) {
  if (t < d / 2) return BounceEaseIn(t * 2, 0, c, d) * 0.5f + b;
  return BounceEaseOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

float CircleEaseIn(float t, float b, float c, float d) {
  t /= d;
  return -c * (std::sqrt(1 - t * t) - 1) + b;
}

float CircleEaseOut(float t, float b, float c, float d) {
  t = t / d - 1;
  return c * std::sqrt(1 - t * t) + b;
}

float CircleEaseInOut(float t, float b, float c, float d) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

float ElasticEaseIn(float t, float b, float c, float d) { return ElasticEaseInFull(t, b, c, d, 0, 0); }
float ElasticEaseOut(float t, float b, float c, float d) { return ElasticEaseOutFull(t, b, c, d, 0, 0); }
float ElasticEaseInOut(float t, float b, float c, float d) { return ElasticEaseInOutFull(t, b, c, d, 0, 0); }

float ElasticEaseInFull(float t, float b, float c, float d, float a, float p) {
  if (t == 0) return b;
  t /= d;
  return t == 1 ? b + c : -Swing(t - 1, 10, c, d, a, p == 0 ? d * 0.3f : p) + b;
}

float ElasticEaseOutFull(float t, float b, float c, float d, float a, float p) {
  if (t == 0) return b;
  t /= d;
  return t == 1 ? b + c : Swing(t, -10, c, d, a, p == 0 ? d * 0.3f : p) + c + b;
}

float ElasticEaseInOutFull(float t, float b, float c, float d, float a, float p) {
  if (t == 0) return b;
  t /= d / 2;
  if (t == 2) return b + c;
  if (p == 0) p = d * 0.45f;
  return t < 1 ? -0.5f * Swing(t - 1, 10, c, d, a, p) + b : Swing(t - 1, -10, c, d, a, p) * 0.5f + c + b;
}

float ExpoEaseIn(float t, float b, float c, float d) {
  return t == 0 ? b : c * Exp2(10 * (t / d - 1)) + b - c * 0.001f;
}

float ExpoEaseOut(float t, float b, float c, float d) { return t == d ? b + c : c * (1 - Exp2(-10 * t / d)) + b; }

float ExpoEaseInOut(float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  t /= d / 2;
  return t < 1 ? c / 2 * Exp2(10 * (t - 1)) + b : c / 2 * (2 - Exp2(-10 * (t - 1))) + b;
}

float SineEaseIn(float t, float b, float c, float d) { return -c * Cos(t / d * kHalfPi) + c + b; }
float SineEaseOut(float t, float b, float c, float d) { return c * Sin(t / d * kHalfPi) + b; }
float SineEaseInOut(float t, float b, float c, float d) { return -c / 2 * (Cos(std::numbers::pi * t / d) - 1) + b; }

}  // namespace ConcreteEaseMethods

namespace EaseMethods {

Ease GetEase(EaseStyle style) {
  static constexpr Equation* kByStyle[] = {
      LinearEaseNone,   LinearEaseIn, LinearEaseOut, LinearEaseInOut, BackEaseIn,    BackEaseOut,
      BackEaseInOut,    BounceEaseIn, BounceEaseOut, BounceEaseInOut, CircleEaseIn,  CircleEaseOut,
      CircleEaseInOut,  CubicEaseIn,  CubicEaseOut,  CubicEaseInOut,  ElasticEaseIn, ElasticEaseOut,
      ElasticEaseInOut, ExpoEaseIn,   ExpoEaseOut,   ExpoEaseInOut,   QuadEaseIn,    QuadEaseOut,
      QuadEaseInOut,    QuartEaseIn,  QuartEaseOut,  QuartEaseInOut,  QuintEaseIn,   QuintEaseOut,
      QuintEaseInOut,   SineEaseIn,   SineEaseOut,   SineEaseInOut,   StrongEaseIn,  StrongEaseOut,
      StrongEaseInOut};
  const auto index = static_cast<size_t>(style);
  return index < std::size(kByStyle) ? kByStyle[index] : Ease();
}

float EasedLerp(const Ease& ease, float from, float to, float t) { return ease(t, from, to - from, 1); }

Ease FromAnimationCurve(AnimationCurve curve) {
  return [curve = std::move(curve)](float current, float, float, float) { return curve(current); };
}

Ease FromScalingAnimationCurve(AnimationCurve curve) {
  return [curve = std::move(curve)](float current, float start, float end, float duration) {
    return duration > 0 ? start + (end - start) * curve(current / duration) : end;
  };
}

Ease FromVerticalScalingAnimationCurve(AnimationCurve curve) { return FromScalingAnimationCurve(std::move(curve)); }

Ease CubicBezier(float p0, float p1, float p2, float p3) {
  return [=](float current, float start, float change, float duration) {
    const float u = current / duration;
    const float v = 1 - u;
    return (p0 * v * v * v + 3 * p1 * u * v * v + 3 * p2 * u * u * v + p3 * u * u * u) * change + start;
  };
}

Vec2 EaseVector2(const Ease& ease, Vec2 start, Vec2 end, float t, float dur) {
  return EaseVector(ease, start, end, t, dur);
}

Vec3 EaseVector3(const Ease& ease, Vec3 start, Vec3 end, float t, float dur) {
  return EaseVector(ease, start, end, t, dur);
}

glm::vec4 EaseVector4(const Ease& ease, const glm::vec4& start, const glm::vec4& end, float t, float dur) {
  return EaseVector(ease, start, end, t, dur);
}

glm::quat EaseQuaternion(const Ease& ease, const glm::quat& start, const glm::quat& end, float t, float dur) {
  return glm::slerp(start, end, std::clamp(ease(t, 0, 1, dur), 0.f, 1.f));
}

}  // namespace EaseMethods
}  // namespace Tavimor::Services::Accounts::Sdk::UI::Tween
