#pragma once
// The engine's math helpers: rotations from and to Euler angles, look and from-to rotations,
// blends, move-towards steps, angles, rounding and the two dampers the game relies on.
//
// Space: left-handed, +y up, +z forward, +x right. Every angle at this API is in degrees. A
// positive angle about an axis turns clockwise seen from the axis' positive end looking at the
// origin: +90° about y takes forward (0,0,1) to right (1,0,0), +90° about x tilts forward down
// to (0,-1,0). GLM's quaternion algebra already turns that way, so no conversion happens here.
//
// Quaternion products read right to left: a * b applies b first, then a.

#include "platform/core/math_types.h"

namespace kestrel::math {

constexpr float kDegToRad = 0.0174532924f;  // pi / 180 in single precision
// The single-precision factor the game's angle readings were made with; keep it, not 180/pi in
// double, so angle thresholds in the game compare the same way.
constexpr float kRadToDeg = 57.29578f;
// Tolerance for comparing values of unit scale (unit vectors, quaternion dots, blend factors).
// Not a "smallest positive float": use `x > 0` for that.
constexpr float kEpsilon = 1e-6f;

// ----- rotations --------------------------------------------------------------------------------

// Rotation from Euler angles in degrees: z about z first, then x about x, then y about y, so
// q = qy * qx * qz. This is the order a yaw/pitch/roll camera needs: roll and pitch are taken in
// the yawed frame.
Quaternion fromEuler(Vector3 degrees);
Quaternion fromEuler(float x, float y, float z);
// Inverse of fromEuler: degrees, each component in [0, 360). When pitch is ±90° (gimbal lock)
// yaw and roll are the same axis; the whole turn is reported as yaw and roll is 0.
Vector3 toEuler(const Quaternion& q);
// Rotation of `degrees` about `axis` (any length; a zero axis gives identity).
Quaternion angleAxis(float degrees, Vector3 axis);
// Rotation whose +z looks along `forward` and whose +y is as close to `up` as possible.
// A zero forward gives identity. A forward colinear with up, or a zero up, gives
// fromToRotation(+z, forward). Neither needs to be unit length.
Quaternion lookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
// Shortest rotation taking the direction of `from` onto the direction of `to` (any lengths).
// A zero vector gives identity. For opposite directions the half turn is about the axis closest
// to +y that is perpendicular to `from` (so +z to -z is a half turn of yaw), about +x when
// `from` lies along y.
Quaternion fromToRotation(Vector3 from, Vector3 to);

// Normalised linear blend along the shorter arc; t is clamped to [0, 1].
Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
// Constant-speed blend along the shorter arc; t is clamped to [0, 1].
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
// As slerp, but t outside [0, 1] extrapolates along the same great circle.
Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns `from` toward `to` by at most maxDegrees, never past `to`. A negative maxDegrees turns
// away, stopping when exactly opposite to `to` (180°).
Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Angle in degrees, [0, 180], of the rotation taking a to b. Exactly 0 for equal inputs.
float angle(const Quaternion& a, const Quaternion& b);

// ----- blends and steps -------------------------------------------------------------------------

// a + (b - a) * t with t clamped to [0, 1]. The Color blend includes alpha.
float lerp(float a, float b, float t);
Vector3 lerp(Vector3 a, Vector3 b, float t);
Color lerp(const Color& a, const Color& b, float t);
// Where value lies between a and b, as a factor clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);
// Moves current toward target by at most maxDelta and never overshoots. A negative maxDelta
// moves away from target; when current already equals target it then moves down (the sign of a
// zero difference counts as positive).
float moveTowards(float current, float target, float maxDelta);
// Moves current along the straight line to target by at most maxDistanceDelta world units,
// never past it. A negative value moves away; at the target itself there is no direction, so
// the target is returned.
Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
// Unsigned angle in degrees, [0, 180], between two directions of any length; 0 when either is
// zero. Computed with a single-precision acos, so angles below about 0.02° read as 0 or come
// out in coarse steps; compare small angles with dot products instead.
float angle(Vector3 from, Vector3 to);
// Critically damped spring toward target; never overshoots. velocity is the caller's state
// (units per second), carried from call to call. smoothTime is roughly the seconds to reach
// target (at least 0.0001), maxSpeed caps the speed (units per second; pass infinity for no
// cap), deltaTime is this step's seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// One step of the animator's damped parameter: an exponential lag that must be called every
// frame. dampTime is the time scale of the lag (seconds), deltaTime this step's seconds.
// dampTime <= 0 sets target at once (even when deltaTime is 0, as a plain set would); otherwise
// deltaTime <= 0 (time scale 0) leaves current unchanged.
float dampedFloat(float current, float target, float dampTime, float deltaTime);
// `point` turned by `rotation` about `pivot`.
Vector3 rotatePointAround(Vector3 point, Vector3 pivot, const Quaternion& rotation);

// ----- rounding ---------------------------------------------------------------------------------

// Nearest whole number, halves to the even neighbour: 10.5 → 10, 11.5 → 12, -10.5 → -10.
// The sign of a zero result follows the input (-0.4 → -0); NaN and infinities pass through.
float roundHalfEven(float value);
// roundHalfEven as an int, saturated to the int range; NaN gives 0.
int roundToInt(float value);
float clamp01(float value);

}  // namespace kestrel::math
