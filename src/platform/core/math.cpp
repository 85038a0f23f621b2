// Scalar and vector helpers of math.h. These run in single precision on purpose: the game's
// tuning (damping, thresholds on angles) was made with float arithmetic.

#include "platform/core/math.h"

#include <climits>
#include <cmath>

#include <glm/geometric.hpp>

namespace kestrel::math {

float clamp01(float value) {
    if (value < 0) return 0;
    if (value > 1) return 1;
    return value;  // NaN passes through
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * clamp01(t);
}

Color lerp(const Color& a, const Color& b, float t) {
    return Color{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0;
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    const float difference = target - current;
    if (std::fabs(difference) <= maxDelta) return target;
    return current + (difference >= 0 ? 1.0f : -1.0f) * maxDelta;
}

Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    if (distance == 0 || distance <= maxDistanceDelta) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

float angle(Vector3 from, Vector3 to) {
    // sqrt of the product of squared lengths instead of normalising each: one sqrt, and "zero"
    // means both lengths multiplied fall below 1e-15.
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (!(denominator >= 1e-15f)) return 0;
    float cosine = glm::dot(from, to) / denominator;
    // Rounding can push parallel vectors just past ±1, where acos is NaN.
    if (cosine > 1) cosine = 1;
    if (cosine < -1) cosine = -1;
    return std::acos(cosine) * kRadToDeg;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // A cheap fit of exp(-x), good for the small x of one frame.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = current - target;
    if (change < -maxChange) {
        change = -maxChange;
    } else if (change > maxChange) {
        change = maxChange;
    }
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: once past the original target, stop on it with no speed left.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0;
    }
    return output;
}

float dampedFloat(float current, float target, float dampTime, float deltaTime) {
    if (!(dampTime > 0)) return target;
    if (!(deltaTime > 0)) return current;
    // Implicit-Euler step of a first-order lag: stable for any step, reaches target only in
    // the limit, and a shorter dampTime follows faster.
    return current + (target - current) * (deltaTime / (dampTime + deltaTime));
}

float roundHalfEven(float value) {
    // From 2^23 up every float is whole; below, value - floor(value) is exact.
    if (!(std::fabs(value) < 8388608.0f)) return value;
    const float below = std::floor(value);
    const float fraction = value - below;
    float result;
    if (fraction < 0.5f) {
        result = below;
    } else if (fraction > 0.5f) {
        result = below + 1;
    } else {
        result = std::fmod(below, 2.0f) == 0 ? below : below + 1;
    }
    return std::copysign(result, value);  // only a zero result can change: -0.4 gives -0
}

int roundToInt(float value) {
    const float whole = roundHalfEven(value);
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return INT_MAX;
    if (whole < -2147483648.0f) return INT_MIN;
    return static_cast<int>(whole);
}

}  // namespace kestrel::math
