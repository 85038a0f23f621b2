#include "platform/core/math.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel::math {
namespace {

constexpr Vector3 kForward(0, 0, 1);
constexpr Vector3 kRight(1, 0, 0);
constexpr Vector3 kUp(0, 1, 0);

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation, so compare by the angle between them.
void expectSameRotation(const Quaternion& actual, const Quaternion& expected,
                        float toleranceDegrees = 1e-3f) {
    EXPECT_LT(angle(actual, expected), toleranceDegrees)
        << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
        << ") expected (" << expected.w << ", " << expected.x << ", " << expected.y << ", "
        << expected.z << ")";
}

Quaternion yaw(float degrees) {
    return fromEuler(0, degrees, 0);
}

// ----- Euler angles
// -------------------------------------------------------------------------------

TEST(MathEuler, RotatesTheWayTheGameSpaceTurns) {
    // The two-axis rows only come out right when z is applied first, then x, then y.
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, kForward, kRight},       // yaw right
        {{90, 0, 0}, kForward, {0, -1, 0}},   // pitch down
        {{0, 0, 90}, kRight, kUp},            // roll
        {{90, 90, 0}, kForward, {0, -1, 0}},  // x before y
        {{0, 90, 90}, kUp, kForward},         // z before y
        {{90, 0, 90}, kRight, kForward},      // z before x
        {{0, -90, 0}, kForward, {-1, 0, 0}},  // negative angles
        {{0, 180, 0}, kRight, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        expectNear(fromEuler(c.euler) * c.input, c.expected);
        expectNear(fromEuler(c.euler.x, c.euler.y, c.euler.z) * c.input, c.expected);
    }
}

TEST(MathEuler, ReadsBackInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -90, 0}, {350, 270, 0}},
        {{0, 360, 0}, {0, 0, 0}},  // a full turn is identity (q = -1), not 360
        {{0, 720, 0}, {0, 0, 0}},
        {{45, 180, 300}, {45, 180, 300}},
        {{0, 0, 0}, {0, 0, 0}},
        // Pitch ±90°: yaw and roll share an axis, and the whole turn is read as yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        expectNear(toEuler(fromEuler(c.euler)), c.expected, 2e-3f);
    }
}

TEST(MathEuler, ReadBackIsTheSameRotationAndNeverReaches360) {
    // A tiny negative angle must read as 0 or just under 360, never as 360 itself.
    const Vector3 tiny = toEuler(fromEuler(-1e-6f, -1e-6f, -1e-6f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(tiny[i], 0.0f);
        EXPECT_LT(tiny[i], 360.0f);
    }
    // Sweep angles including the pitch-lock band and values past a full turn.
    for (float x : {-400.0f, -270.0f, -90.0f, -45.0f, 0.0f, 30.0f, 89.99f, 90.0f, 90.01f, 180.0f,
                    269.5f, 270.0f, 400.0f}) {
        for (float y = -400; y <= 400; y += 53) {
            for (float z = -400; z <= 400; z += 71) {
                const Quaternion q = fromEuler(x, y, z);
                const Vector3 e = toEuler(q);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(e[i], 0.0f);
                    ASSERT_LT(e[i], 360.0f);
                }
                ASSERT_LT(angle(fromEuler(e), q), 1e-2f) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(MathRotation, AngleAxisNormalisesTheAxis) {
    expectSameRotation(angleAxis(90, Vector3(0, 2, 0)), yaw(90));
    expectSameRotation(angleAxis(-90, kRight), fromEuler(-90, 0, 0));
    expectSameRotation(angleAxis(45, Vector3(0)), Quaternion(1, 0, 0, 0));
}

// ----- look and from-to rotations ---------------------------------------------------------------

TEST(MathRotation, LookRotation) {
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    const std::vector<Case> cases = {
        {"forward", kForward, kUp, Quaternion(1, 0, 0, 0)},
        {"right", kRight, kUp, yaw(90)},
        {"back, not unit", {0, 0, -5}, kUp, yaw(180)},
        {"up along forward", kForward, {1, 0, 0}, fromEuler(0, 0, -90)},
        {"zero forward", {0, 0, 0}, kUp, Quaternion(1, 0, 0, 0)},
        // Colinear with up, or no up at all: the from-to rotation from +z.
        {"straight up", {0, 3, 0}, kUp, fromEuler(-90, 0, 0)},
        {"straight down", {0, -1, 0}, kUp, fromEuler(90, 0, 0)},
        {"zero up", kRight, {0, 0, 0}, yaw(90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameRotation(lookRotation(c.forward, c.up), c.expected);
    }
    // A tilted look keeps +z on the target and the rotated +y in the plane of forward and up.
    const Vector3 forward(1, 2, 3);
    const Quaternion q = lookRotation(forward);
    expectNear(q * kForward, glm::normalize(forward));
    EXPECT_NEAR(glm::dot(q * kRight, kUp), 0, 1e-6f);  // no roll
    EXPECT_GT((q * kUp).y, 0);
    EXPECT_NEAR(glm::length(q), 1, 1e-6f);
}

TEST(MathRotation, FromToRotation) {
    struct Case {
        const char* name;
        Vector3 from, to;
        Quaternion expected;
    };
    const std::vector<Case> cases = {
        {"quarter turn", kForward, kRight, yaw(90)},
        {"lengths ignored", Vector3(0, 0, 2), Vector3(0.5f, 0, 0), yaw(90)},
        {"same direction", {1, 2, 3}, {2, 4, 6}, Quaternion(1, 0, 0, 0)},
        {"zero from", {0, 0, 0}, kRight, Quaternion(1, 0, 0, 0)},
        {"zero to", kRight, {0, 0, 0}, Quaternion(1, 0, 0, 0)},
        // Opposite directions turn about the axis nearest +y, so turning around is a yaw.
        {"forward to back", kForward, {0, 0, -1}, yaw(180)},
        {"right to left", kRight, {-1, 0, 0}, yaw(180)},
        {"up to down", kUp, {0, -1, 0}, fromEuler(180, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameRotation(fromToRotation(c.from, c.to), c.expected);
    }
    // Directions that are nearly, but not quite, opposite still land exactly.
    const std::vector<std::pair<Vector3, Vector3>> pairs = {
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {kForward, {1e-4f, 0, -1}},
        {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f + 1e-5f}},
    };
    for (const auto& [from, to] : pairs) {
        expectNear(fromToRotation(from, to) * glm::normalize(from), glm::normalize(to), 2e-6f);
    }
}

// ----- quaternion blends ------------------------------------------------------------------------

TEST(MathRotation, BlendsClampTakeTheShortArcAndStayUnit) {
    const Quaternion a = yaw(0), b = yaw(90);
    using Blend = Quaternion (*)(const Quaternion&, const Quaternion&, float);
    for (Blend blend : {static_cast<Blend>(&lerp), static_cast<Blend>(&slerp)}) {
        expectSameRotation(blend(a, b, 2), b);
        expectSameRotation(blend(a, b, -1), a);
        expectSameRotation(blend(a, b, 0.5f), yaw(45));
        expectSameRotation(blend(a, -b, 0.5f), yaw(45));  // -b is b: no detour the long way
        EXPECT_NEAR(glm::length(blend(a, b, 0.3f)), 1, 1e-6f);
        // Far ends that are almost the same rotation must not divide by a vanishing sine.
        const Quaternion c = angleAxis(1e-4f, kUp);
        const Quaternion mid = blend(a, c, 0.5f);
        EXPECT_NEAR(glm::length(mid), 1, 1e-6f);
        expectSameRotation(mid, angleAxis(0.5e-4f, kUp), 1e-5f);
    }
    // The linear blend is normalised but not constant speed; slerp is.
    expectSameRotation(slerp(a, b, 0.25f), yaw(22.5f), 1e-3f);
    EXPECT_GT(angle(lerp(a, b, 0.25f), yaw(22.5f)), 0.1f);
}

TEST(MathRotation, SlerpUnclampedExtrapolates) {
    expectSameRotation(slerpUnclamped(yaw(0), yaw(90), 1.5f), yaw(135));
    expectSameRotation(slerpUnclamped(yaw(0), yaw(90), -0.5f), yaw(-45));
}

TEST(MathRotation, RotateTowards) {
    struct Case {
        float maxDegrees;
        float expectedYaw;
    };
    const std::vector<Case> cases = {
        {30, 30},    {90, 90},   {200, 90},  // never past the target
        {0, 0},      {-30, -30},             // negative turns away
        {-500, -90},                         // ... and stops when exactly opposite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDegrees);
        expectSameRotation(rotateTowards(yaw(0), yaw(90), c.maxDegrees), yaw(c.expectedYaw));
    }
    EXPECT_NEAR(angle(rotateTowards(yaw(0), yaw(90), -500), yaw(90)), 180, 1e-3f);
    const Quaternion q = fromEuler(10, 20, 30);
    EXPECT_EQ(rotateTowards(q, q, 5), q);
}

TEST(MathRotation, AngleBetweenRotations) {
    const Quaternion q = fromEuler(10, 20, 30);
    EXPECT_EQ(angle(q, q), 0.0f);
    EXPECT_NEAR(angle(q, -q), 0, 1e-6f);  // the same rotation
    EXPECT_NEAR(angle(yaw(0), yaw(90)), 90, 1e-4f);
    EXPECT_NEAR(angle(yaw(0), yaw(180)), 180, 1e-4f);
    EXPECT_NEAR(angle(yaw(0), yaw(270)), 90, 1e-4f);  // the shorter way
    EXPECT_NEAR(angle(yaw(0) * 2.0f, yaw(90)), 90, 1e-4f);
    // Small turns stay accurate (an acos of the dot would read 0 here).
    EXPECT_NEAR(angle(yaw(0), angleAxis(0.001f, kUp)), 0.001f, 1e-6f);
}

TEST(MathRotation, RotatePointAround) {
    expectNear(rotatePointAround({1, 0, 1}, {1, 0, 0}, yaw(90)), {2, 0, 0});
    expectNear(rotatePointAround({5, 5, 5}, {5, 5, 5}, fromEuler(30, 40, 50)), {5, 5, 5});
}

// ----- scalar and vector steps ------------------------------------------------------------------

TEST(MathBlend, LerpClampsT) {
    struct Case {
        float t, expected;
    };
    for (const Case& c : std::vector<Case>{{0.5f, 5}, {0, 0}, {1, 10}, {2, 10}, {-1, 0}}) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, c.t), c.expected);
        expectNear(lerp(Vector3(0), Vector3(10, -10, 20), c.t),
                   Vector3(c.expected, -c.expected, 2 * c.expected));
        const Color color = lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, c.t);
        EXPECT_FLOAT_EQ(color.a, c.expected / 10);  // alpha blends too
        EXPECT_FLOAT_EQ(color.r, c.expected / 10);
    }
}

TEST(MathBlend, InverseLerp) {
    struct Case {
        float a, b, value, expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, 20, 1},
        {0, 10, -5, 0},   {3, 3, 5, 0},         {-4, 4, 0, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(inverseLerp(c.a, c.b, c.value), c.expected)
            << c.a << " " << c.b << " " << c.value;
    }
}

TEST(MathStep, MoveTowardsScalar) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 3, 3},   {10, 0, 3, 7},   {0, 10, 20, 10}, {0, 10, 10, 10}, {0, 10, 0, 0},
        {0, 10, -3, -3}, {10, 0, -3, 13}, {5, 5, 1, 5},    {5, 5, -1, 4},  // no difference counts
                                                                           // as "target above", so
                                                                           // pushing away goes down
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathStep, MoveTowardsVector) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},
        {{0, 0, 0}, {10, 0, 0}, -3, {-3, 0, 0}},
        {{2, 2, 2}, {2, 2, 2}, -3, {2, 2, 2}},  // no direction to push along
    };
    for (const Case& c : cases)
        expectNear(moveTowards(c.current, c.target, c.maxDelta), c.expected);
}

TEST(MathAngle, BetweenVectors) {
    struct Case {
        const char* name;
        Vector3 a, b;
        float expected;
    };
    const std::vector<Case> cases = {
        {"perpendicular", kRight, kUp, 90},
        {"opposite", kRight, {-1, 0, 0}, 180},
        {"diagonal", kRight, {1, 1, 0}, 45},
        {"lengths ignored", {0, 0, 7}, {0, 3, 3}, 45},
        {"zero", {0, 0, 0}, kRight, 0},
        {"both zero", {0, 0, 0}, {0, 0, 0}, 0},
        {"short but not zero", {1e-6f, 0, 0}, {0, 1e-6f, 0}, 90},
        // Single-precision acos: cos(0.01°) rounds to 1, so the angle reads as 0.
        {"below the float resolution",
         kRight,
         {std::cos(0.01f * kDegToRad), std::sin(0.01f * kDegToRad), 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float a = angle(c.a, c.b);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.expected, 2e-3f);
    }
    EXPECT_NEAR(angle(kRight, {std::cos(0.5f * kDegToRad), std::sin(0.5f * kDegToRad), 0}), 0.5f,
                0.01f);
    // Parallel vectors whose rounded cosine lands just past 1 must not give acos's NaN; what is
    // left is the float resolution of a few hundredths of a degree.
    for (float scale : {0.1f, 0.3f, 3.0f, 7.7f, 1e3f}) {
        const Vector3 a(0.1f, 0.2f, 0.3f), b = a * scale;
        const float parallel = angle(a, b);
        EXPECT_FALSE(std::isnan(parallel)) << scale;
        EXPECT_LT(parallel, 0.05f) << scale;
    }
}

// ----- rounding ---------------------------------------------------------------------------------

TEST(MathRound, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value, expected;
    };
    const std::vector<Case> cases = {
        {10.5f, 10},        {11.5f, 12},
        {-10.5f, -10},      {-11.5f, -12},
        {0.5f, 0},          {1.5f, 2},
        {2.5f, 2},          {3.5f, 4},
        {-2.5f, -2},        {10.4f, 10},
        {10.6f, 11},        {-10.6f, -11},
        {0.49999997f, 0},   {1e9f, 1e9f},
        {8388609, 8388609}, {8388607.5f, 8388608},  // the last float with a fraction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
        EXPECT_EQ(roundToInt(c.value), static_cast<int>(c.expected)) << c.value;
    }
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.4f)));
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<float>::quiet_NaN())));
}

TEST(MathRound, RoundToIntSaturates) {
    EXPECT_EQ(roundToInt(1e20f), INT_MAX);
    EXPECT_EQ(roundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(roundToInt(-2147483648.0f), INT_MIN);
}

TEST(MathBlend, Clamp01) {
    EXPECT_EQ(clamp01(-0.5f), 0);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(clamp01(7), 1);
}

// ----- dampers ----------------------------------------------------------------------------------

TEST(MathDamp, SmoothDampFollowsTheSpringFormula) {
    float velocity = 0;
    const float inf = std::numeric_limits<float>::infinity();
    // (Float cancellation near 10 leaves about 1e-6 of noise.)
    EXPECT_NEAR(smoothDamp(0, 10, velocity, 1, inf, 0.02f), 0.0075236f, 1e-5f);
    EXPECT_NEAR(velocity, 0.768652f, 1e-5f);
    // The speed cap limits how far ahead the spring may pull: 5 units/s over smoothTime 1.
    velocity = 0;
    EXPECT_NEAR(smoothDamp(0, 100, velocity, 1, 5, 0.02f), 0.0037618f, 1e-6f);
    EXPECT_NEAR(velocity, 0.384326f, 1e-5f);
}

TEST(MathDamp, SmoothDampArrivesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, startVelocity;
    };
    const std::vector<Case> cases = {{0, 10, 0.3f, 0},
                                     {10, -4, 0.1f, 0},
                                     {0, 1, 0.5f, 50},
                                     {0, 1, 0, 0}};  // smoothTime 0 is raised to 0.0001
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        float current = c.from, velocity = c.startVelocity;
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        for (int frame = 0; frame < 300; ++frame) {
            current = smoothDamp(current, c.to, velocity, c.smoothTime,
                                 std::numeric_limits<float>::infinity(), 0.02f);
            ASSERT_LE((current - c.to) * direction, 0) << "overshot at frame " << frame;
        }
        EXPECT_NEAR(current, c.to, 1e-3f);
    }
    // Arriving stops dead on the target with no speed left over.
    float velocity = 100;
    EXPECT_EQ(smoothDamp(9.99f, 10, velocity, 0.3f, 1000, 0.02f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // At time scale 0 nothing moves and the speed is kept for later.
    velocity = 3;
    EXPECT_EQ(smoothDamp(2, 10, velocity, 0.3f, 1000, 0), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathDamp, DampedFloatIsAnImplicitLag) {
    struct Case {
        float dampTime, deltaTime, expected;
    };
    const std::vector<Case> cases = {
        // One step from 0 toward 1 with a frame of 0.02 s, against measured values.
        {1, 0.02f, 0.0196f},
        {0.01f, 0.02f, 0.6667f},
        {0.001f, 0.02f, 0.9524f},
        {0.0001f, 0.02f, 0.995f},
        {0, 0.02f, 1},  // no damping: set at once
        {0, 0, 1},      // ... even at time scale 0
        {1, 0, 0},      // time scale 0: no change
        {-1, 0.02f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(dampedFloat(0, 1, c.dampTime, c.deltaTime), c.expected, 1e-4f)
            << "damp " << c.dampTime << " dt " << c.deltaTime;
    }
}

}  // namespace
}  // namespace kestrel::math
