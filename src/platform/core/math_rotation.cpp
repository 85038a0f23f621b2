// Quaternion helpers of math.h. The decompositions and blends run in double: the inputs are
// floats, so double keeps read-backs (toEuler) and near-degenerate cases (opposite directions,
// nearly equal rotations) accurate to the last float bit instead of losing digits to acos/asin.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/math.h"

namespace kestrel::math {
namespace {

using DQuat = glm::dquat;
using DVec3 = glm::dvec3;

constexpr double kPi = 3.14159265358979323846;

DQuat toDouble(const Quaternion& q) {
    return DQuat(q.w, q.x, q.y, q.z);
}
Quaternion toFloat(const DQuat& q) {
    return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                      static_cast<float>(q.z));
}

DQuat axisTurn(double degrees, const DVec3& unitAxis) {
    const double half = degrees * (kPi / 180.0) * 0.5;
    const DVec3 v = unitAxis * std::sin(half);
    return DQuat(std::cos(half), v.x, v.y, v.z);
}

// Maps any angle in degrees to [0, 360) as a float. A value just below 360 can round up to
// 360.0f in single precision; that is the same direction as 0, so it reads as 0.
float wrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d) + 0.0f;  // + 0 turns -0 into 0
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion fromEuler(float x, float y, float z) {
    const DQuat qx = axisTurn(x, DVec3(1, 0, 0));
    const DQuat qy = axisTurn(y, DVec3(0, 1, 0));
    const DQuat qz = axisTurn(z, DVec3(0, 0, 1));
    return toFloat(qy * qx * qz);
}

Quaternion fromEuler(Vector3 degrees) {
    return fromEuler(degrees.x, degrees.y, degrees.z);
}

Vector3 toEuler(const Quaternion& q) {
    DQuat d = toDouble(q);
    const double len = glm::length(d);
    if (!(len > 0) || !std::isfinite(len)) return Vector3(0);
    d = d / len;
    const double w = d.w, x = d.x, y = d.y, z = d.z;
    // Rotation matrix entries m[row][col] of R = Ry * Rx * Rz. With that order
    // m12 = -sin(pitch), (m10, m11) = cos(pitch) * (sin roll, cos roll),
    // (m02, m22) = cos(pitch) * (sin yaw, cos yaw).
    const double m00 = 1 - 2 * (y * y + z * z);
    const double m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z);
    const double m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y);
    const double m22 = 1 - 2 * (x * x + y * y);

    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);  // atan2 stays exact near ±90°, asin does not
    double yaw, roll;
    if (cosPitch < 1e-6) {
        // Pitch ±90°: yaw and roll turn about the same world axis. Report it all as yaw; with
        // roll 0 the matrix is Ry * Rx, whose first column gives the yaw.
        yaw = std::atan2(-m20, m00);
        roll = 0;
    } else {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    constexpr double kToDeg = 180.0 / kPi;
    return Vector3(wrapDegrees(pitch * kToDeg), wrapDegrees(yaw * kToDeg),
                   wrapDegrees(roll * kToDeg));
}

Quaternion angleAxis(float degrees, Vector3 axis) {
    const DVec3 a(axis);
    const double len = glm::length(a);
    if (!(len > 0)) return Quaternion(1, 0, 0, 0);
    return toFloat(axisTurn(degrees, a / len));
}

Quaternion fromToRotation(Vector3 from, Vector3 to) {
    DVec3 f(from), t(to);
    const double lf = glm::length(f), lt = glm::length(t);
    if (!(lf > 0) || !(lt > 0)) return Quaternion(1, 0, 0, 0);
    f /= lf;
    t /= lt;
    const double d = glm::dot(f, t);
    if (1 + d < 1e-12) {
        // Opposite directions: every perpendicular axis works; prefer the one nearest +y so a
        // turned-around forward is a yaw, not a roll onto the head.
        DVec3 axis = DVec3(0, 1, 0) - f.y * f;
        if (glm::dot(axis, axis) < 1e-12) axis = DVec3(1, 0, 0) - f.x * f;
        axis = glm::normalize(axis);
        return toFloat(DQuat(0, axis.x, axis.y, axis.z));
    }
    // The half-way quaternion (1 + cos, sin * axis) normalised: no acos, exact for small turns.
    const DVec3 c = glm::cross(f, t);
    return toFloat(glm::normalize(DQuat(1 + d, c.x, c.y, c.z)));
}

Quaternion lookRotation(Vector3 forward, Vector3 up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength > 0)) return Quaternion(1, 0, 0, 0);
    const Vector3 zAxis = forward / forwardLength;
    const float upLength = glm::length(up);
    const Vector3 side = upLength > 0 ? glm::cross(up / upLength, zAxis) : Vector3(0);
    const float sideLength = glm::length(side);
    if (sideLength < kEpsilon) return fromToRotation(Vector3(0, 0, 1), forward);
    const Vector3 xAxis = side / sideLength;
    const Vector3 yAxis = glm::cross(zAxis, xAxis);
    // Columns are where the local axes go: local +x to xAxis, +y to yAxis, +z to forward.
    return glm::normalize(glm::quat_cast(glm::mat3(xAxis, yAxis, zAxis)));
}

Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = clamp01(t);
    const Quaternion nearB = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - t) + nearB * t);  // GLM gives identity for a zero length
}

Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQuat qa = toDouble(a);
    DQuat qb = toDouble(b);
    double c = glm::dot(qa, qb);
    if (c < 0) {
        qb = -qb;
        c = -c;
    }
    DQuat out;
    if (c > 1 - 1e-9) {
        // Nearly equal: sin(theta) is too small to divide by, and the arc is a straight line.
        out = qa + (qb - qa) * static_cast<double>(t);
    } else {
        const double theta = std::acos(c);
        const double s = std::sin(theta);
        out = qa * (std::sin((1 - t) * theta) / s) + qb * (std::sin(t * theta) / s);
    }
    return toFloat(glm::normalize(out));
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

float angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation conj(a) * b from atan2 of its vector and scalar parts:
    // accurate for tiny turns (acos of the dot is not), independent of the inputs' lengths, and
    // exactly 0 for equal inputs, which rotateTowards relies on.
    const DQuat r = glm::conjugate(toDouble(a)) * toDouble(b);
    const double half = std::atan2(glm::length(DVec3(r.x, r.y, r.z)), std::abs(r.w));
    return static_cast<float>(2 * half * (180.0 / kPi));
}

Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float a = angle(from, to);
    if (a == 0) return to;
    float t = std::min(1.0f, maxDegrees / a);
    t = std::max(t, 1 - 180.0f / a);  // moving away stops when exactly opposite
    return slerpUnclamped(from, to, t);
}

Vector3 rotatePointAround(Vector3 point, Vector3 pivot, const Quaternion& rotation) {
    return pivot + rotation * (point - pivot);
}

}  // namespace kestrel::math
