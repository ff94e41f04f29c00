/*
 * Offers small stateless calculations; only the time stamps look outside, at the runtime's clock.
 * The bit functions share two templates, one for each end from which bits are counted. The plane
 * tests build on a signed side-of-line value and on the distance to a segment: the triangle test
 * compares signs, and the sector test falls back on its nearer straight edge.
 */
#include "sdkkit/util/math_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/runtime/runtime.h"

namespace ViviRor::Util::MathUtil {
namespace {

// A tick is thus 100 nanoseconds.
constexpr int64_t kTicksPerMillisecond = 10'000;

template <typename T>
constexpr unsigned kBits = std::numeric_limits<T>::digits;

template <typename T>
T FieldFromHigh(T value, unsigned n1, unsigned n2) {
  // The remainder keeps the shift below the width, as a full-width shift is undefined. With 32
  // bits, an `n2` of 32 gives 0, and the field reaches the lowest bit.
  const unsigned below = (kBits<T> - n2) % kBits<T>;
  // Clears the bits above the field, then shifts it down. For 0x12345678 with `n1` 4 and `n2` 12,
  // the mask 0x0FFFFFFF leaves 0x02345678, and a shift by 20 gives 0x23.
  return (value & (~T() >> n1 % kBits<T>)) >> below;
}

template <typename T>
T FieldFromLow(T value, unsigned n1, unsigned n2) {
  const unsigned above = (kBits<T> - n2) % kBits<T>;
  // Counted from the low end, the same 0x12345678 with 4 and 12 is masked by 0xFFF to 0x678 and
  // shifted by 4 to 0x67.
  return (value & (~T() >> above)) >> n1 % kBits<T>;
}

// The index is unsigned, so -1 wraps to bit 31. Shifting `1U` rather than `1` keeps that bit out
// of signed arithmetic.
int32_t BitAt(unsigned index) { return static_cast<int32_t>(1U << index % kBits<uint32_t>); }

bool IsWithinSpan(float value, std::initializer_list<float> ends) {
  return std::min(ends) <= value && value <= std::max(ends);
}

Vec2 Turned(Vec2 v, float radians) {
  return {v.x * std::cos(radians) - v.y * std::sin(radians), v.x * std::sin(radians) + v.y * std::cos(radians)};
}

}  // namespace

int64_t NowMillisecond() { return Runtime::Current().Clock().LocalNow().Ticks() / kTicksPerMillisecond; }

uint64_t GetTimeNow() {
  const int64_t ticks = Runtime::Current().Clock().LocalNow().Ticks() - DateTime::UnixEpoch().Ticks();
  // Half a millisecond is added to round to the nearest: 15,000 ticks give 2, and 14,999 give 1.
  // `NowMillisecond` cuts off instead.
  return (ticks + kTicksPerMillisecond / 2) / kTicksPerMillisecond;
}

uint32_t getIntegerSomeBit(uint32_t value, int n1, int n2) { return FieldFromHigh(value, n1, n2); }

uint32_t getIntegerSomeBit_FromLow(uint32_t value, int n1, int n2) { return FieldFromLow(value, n1, n2); }

uint64_t getIntegerSomeBit64_FromLow(uint64_t value, int n1, int n2) { return FieldFromLow(value, n1, n2); }

uint32_t getUint64SomeBit(uint64_t value, int n1, int n2) {
  return static_cast<uint32_t>(FieldFromHigh(value, n1, n2));
}

bool GetBit(int32_t mask, int index) { return (mask & BitAt(index)) != 0; }

void SetBit(int32_t& mask, int index) { mask |= BitAt(index); }

float DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2) {
  return glm::distance(Vec2(x1, y1), Vec2(x2, y2));
}

float EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2) {
  // The size of the result is the distance from the line times the length from P1 to P2. For the
  // line from (0, 0) to (1, 0), the point (0, -1) gives 1 and (0, 1) gives -1.
  return y1 * x2 - x1 * y2 + (x1 - x2) * y + (y2 - y1) * x;
}

float DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2) {
  // Dividing by the length leaves the plain distance. P1 and P2 must differ, or this is 0 / 0 and
  // yields NaN.
  return static_cast<float>(std::abs(EvaluatePointToLine(x, y, x1, y1, x2, y2)) /
                            std::hypot(double{x1 - x2}, double{y1 - y2}));
}

bool IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3) {
  const auto [least, greatest] =
      std::minmax({EvaluatePointToLine(x, y, x1, y1, x2, y2), EvaluatePointToLine(x, y, x2, y2, x3, y3),
                   EvaluatePointToLine(x, y, x3, y3, x1, y1)});
  // Inside, the three values agree in sign, whichever way round the corners are given. A zero lies
  // on an edge's line and does not count against the point.
  if (least < 0 && greatest > 0) return false;
  // A triangle without area has its whole line on no side.
  return IsWithinSpan(x, {x1, x2, x3}) && IsWithinSpan(y, {y1, y2, y3});
}

bool IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2) {
  const Vec2 to_centre(x - x1, y - y1);
  const Vec2 segment(x2 - x1, y2 - y1);
  const float squared_length = glm::dot(segment, segment);
  // The place of the closest point, from 0 at the start to 1 at the end; a segment without length
  // uses its start. From (0, 0) to (4, 0) with the centre at (6, 1), 24 / 16 is clamped to 1, so
  // the gap is (2, 1).
  const float along = squared_length > 0 ? std::clamp(glm::dot(to_centre, segment) / squared_length, 0.f, 1.f) : 0;
  const Vec2 gap = to_centre - segment * along;
  return glm::dot(gap, gap) <= r * r;
}

bool IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1, float x2, float y2) {
  // How far the centre lies beyond the side through P2, negative when it is within. The half-axes
  // have to be perpendicular for this to hold.
  const float past_a = DistanceFromPointToLine(x, y, x0, y0, x1, y1) - DistanceBetweenTwoPoints(x0, y0, x2, y2);
  const float past_b = DistanceFromPointToLine(x, y, x0, y0, x2, y2) - DistanceBetweenTwoPoints(x0, y0, x1, y1);
  if (past_a > r || past_b > r) return false;
  // Beyond both sides, the corner decides. With half-axes 3 and 2 along x and y, a centre at (4,
  // 3) is 1 past each, so a radius of 1 misses, as 2 > 1.
  return past_a <= 0 || past_b <= 0 || past_a * past_a + past_b * past_b <= r * r;
}

bool IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2, float theta) {
  const Vec2 to_centre(x - x1, y - y1);
  const Vec2 axis(x2 - x1, y2 - y1);
  // Beyond the arc's radius plus `r` nothing can touch, whatever the direction.
  if (glm::length(to_centre) > glm::length(axis) + r) return false;

  // The signed angle from the axis to the centre, in radians, positive counter-clockwise.
  const float off_axis = std::atan2(axis.x * to_centre.y - axis.y * to_centre.x, glm::dot(axis, to_centre));
  if (std::abs(off_axis) <= theta / 2) return true;
  // Outside the opening, the circle can only reach the sector across the straight edge on its own
  // side; the sign of `off_axis` picks that edge.
  const Vec2 nearer_edge = Turned(axis, std::copysign(theta / 2, off_axis));
  return IsCircleIntersectLineSeg(x, y, r, x1, y1, x1 + nearer_edge.x, y1 + nearer_edge.y);
}

bool isCollisionWithCircle(float x1, float y1, float x2, float y2, float r1, float r2) {
  return std::hypot(double{x1 - x2}, double{y1 - y2}) <= r1 + r2;
}

// Runs from -180 to 180, so (0, -1) gives -90 rather than 270.
float Vec2ToAngle(Vec2 v) { return std::atan2(v.y, v.x) * 57.29578f; }

Vec2 AngleToVec2(float angle) { return Turned({1, 0}, angle * 0.017453292f); }

}  // namespace ViviRor::Util::MathUtil
