#pragma once

#include <cstdint>

#include "platform/scene/vectors.h"
#include "sdkkit/common.h"

/// Time stamps, bit fields and tests in the plane, for any thread. Shapes include their outlines.
namespace ViviRor::Util::MathUtil {

inline constexpr float SpringFactor = 0.2f;
inline constexpr float DampingFactor = 0.8944272f;
inline constexpr uint32_t cSignMask = 0x80000000;

/// The local wall clock in milliseconds: since the year 1, and since 1970 as if the local time were UTC.
int64_t NowMillisecond();
uint64_t GetTimeNow();

/// The bits from `n1` up to but without `n2`, counted from the highest bit or, with "FromLow", from the lowest. Shift
/// counts wrap around at the width of the value.
uint32_t getIntegerSomeBit(uint32_t value, int n1, int n2);
uint32_t getIntegerSomeBit_FromLow(uint32_t value, int n1, int n2);
uint64_t getIntegerSomeBit64_FromLow(uint64_t value, int n1, int n2);
/// Only the low 32 bits of the field.
uint32_t getUint64SomeBit(uint64_t value, int n1, int n2);
bool GetBit(int32_t mask, int index);
void SetBit(int32_t& mask, int index);

float DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2);
/// Zero on the line from P1 to P2, and positive to the right of it.
float EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2);
float DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2);

bool IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3);
bool IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2);
/// The rectangle is centred on P0, and its half-axes reach P1 and P2.
bool IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1, float x2, float y2);
/// The sector has its apex at P1, the middle of its arc at P2, and an opening of `theta` radians.
bool IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2, float theta);
bool isCollisionWithCircle(float x1, float y1, float x2, float y2, float r1, float r2);

/// Angles are in degrees, counter-clockwise from the x axis.
float Vec2ToAngle(Vec2 v);
Vec2 AngleToVec2(float angle);

}  // namespace ViviRor::Util::MathUtil
