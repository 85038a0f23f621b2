#include "platform/core/random.h"

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace kestrel {
namespace {

// ----- the generator ----------------------------------------------------------------------------

TEST(Random, ASeedReplaysTheSameDraws) {
    Random a(1234), b(1234), other(1235);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.value(), b.value());
        ASSERT_EQ(a.range(-5, 17), b.range(-5, 17));
        ASSERT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
        const uint32_t bits = a.nextBits();
        ASSERT_EQ(bits, b.nextBits());
        if (bits != other.nextBits()) differs = true;
    }
    EXPECT_TRUE(differs);
    // Reseeding restarts the sequence.
    a.seed(1234);
    Random fresh(1234);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(a.nextBits(), fresh.nextBits());
}

TEST(Random, StreamIsFixedAcrossMachinesAndBuilds) {
    // Replays and recorded demos depend on these exact bits; a change here breaks them all.
    Random r(42);
    const std::vector<uint32_t> expected = {1776835114u, 4165204688u, 17111135u, 2317295270u};
    for (uint32_t bits : expected)
        EXPECT_EQ(r.nextBits(), bits);
}

TEST(Random, UnitValueReachesBothEnds) {
    EXPECT_EQ(Random::unitFromBits(0), 0.0f);
    EXPECT_EQ(Random::unitFromBits(0xFFu), 0.0f);  // only the top 24 bits count
    EXPECT_EQ(Random::unitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::unitFromBits(0xFFFFFF00u), 1.0f);
    EXPECT_LT(Random::unitFromBits(0xFFFFFE00u), 1.0f);
    EXPECT_NEAR(Random::unitFromBits(0x80000000u), 0.5f, 1e-7f);

    Random r(7);
    double sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    struct Case {
        float min, max, low, high;
    };
    const std::vector<Case> cases = {
        {-2, 5, -2, 5},
        {5, -2, -2, 5},  // swapped
        {3, 3, 3, 3},
        {-3e38f, 3e38f, -3e38f, 3e38f},  // wider than a float can subtract
    };
    Random r(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        double sum = 0;
        for (int i = 0; i < 10000; ++i) {
            const float v = r.range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            sum += v;
        }
        EXPECT_NEAR(sum / 10000, (c.low + static_cast<double>(c.high)) / 2,
                    (c.high - static_cast<double>(c.low)) * 0.02 + 1e-6);
    }
    // A range one float wide holds only its two ends, so both must come up.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    int seenLo = 0, seenHi = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = r.range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi);
        (v == lo ? seenLo : seenHi)++;
    }
    EXPECT_GT(seenLo, 0);
    EXPECT_GT(seenHi, 0);
}

TEST(Random, IntRangeExcludesMaxAndSwapsInclusivity) {
    struct Case {
        int min, max;
        int first, last;  // every value in [first, last] must come up, nothing else
    };
    const std::vector<Case> cases = {
        {0, 2, 0, 1},    // a coin flip for the tanks' first waypoint
        {10, 0, 1, 10},  // (max, min]
        {-3, 3, -3, 2}, {5, 5, 5, 5}, {0, 1, 0, 0}, {-1, 0, -1, -1}, {0, -1, 0, 0}, {0, 10, 0, 9},
    };
    Random r(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range(" << c.min << ", " << c.max << ")");
        std::map<int, int> counts;
        const int draws = 2000 * (c.last - c.first + 1);
        for (int i = 0; i < draws; ++i)
            counts[r.range(c.min, c.max)]++;
        EXPECT_EQ(counts.begin()->first, c.first);
        EXPECT_EQ(counts.rbegin()->first, c.last);
        EXPECT_EQ(static_cast<int>(counts.size()), c.last - c.first + 1);
        for (const auto& [valueDrawn, count] : counts) {
            EXPECT_NEAR(count, 2000, 250) << "value " << valueDrawn;  // uniform
        }
    }
    // The widest spans neither overflow nor leave their bounds.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LT(r.range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_GT(r.range(INT_MAX, INT_MIN), INT_MIN);
    }
}

// ----- shapes -----------------------------------------------------------------------------------

TEST(Random, PointsFillTheDiscAndBallEvenly) {
    Random r(5);
    const int n = 20000;
    int innerDisc = 0, innerBall = 0;
    glm::dvec3 ballSum(0);
    for (int i = 0; i < n; ++i) {
        const Vector2 p = r.insideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        innerDisc += glm::length(p) < 0.5f;
        const Vector3 q = r.insideUnitSphere();
        ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
        innerBall += glm::length(q) < 0.5f;
        ballSum += glm::dvec3(q);
    }
    // Uniform by area and volume: a quarter of the disc and an eighth of the ball lie inside
    // radius 0.5 (a uniform radius would put half of each there).
    EXPECT_NEAR(innerDisc / double(n), 0.25, 0.015);
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.015);
    EXPECT_LT(glm::length(ballSum / double(n)), 0.02);
}

TEST(Random, DirectionsAndRotationsCoverTheSphere) {
    Random r(6);
    const int n = 20000;
    int onCapDirection = 0, onCapRotated = 0;
    glm::dvec3 directionSum(0), rotatedSum(0);
    for (int i = 0; i < n; ++i) {
        const Vector3 d = r.onUnitSphere();
        ASSERT_NEAR(glm::length(d), 1.0f, 1e-5f);
        const Quaternion q = r.rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const Vector3 forward = q * Vector3(0, 0, 1);
        // A cap of height 0.5 holds a quarter of the sphere's area whichever way it faces.
        onCapDirection += d.y > 0.5f;
        onCapRotated += forward.x > 0.5f;
        directionSum += glm::dvec3(d);
        rotatedSum += glm::dvec3(forward);
    }
    EXPECT_NEAR(onCapDirection / double(n), 0.25, 0.015);
    EXPECT_NEAR(onCapRotated / double(n), 0.25, 0.015);
    EXPECT_LT(glm::length(directionSum / double(n)), 0.02);
    EXPECT_LT(glm::length(rotatedSum / double(n)), 0.02);
}

// ----- Perlin noise -----------------------------------------------------------------------------

constexpr float kLatticeValue = 0.4652731f;

TEST(PerlinNoise, EveryIntegerPointGivesTheSameValue) {
    const std::vector<std::pair<float, float>> points = {
        {0, 0}, {3, 7}, {-5, 2}, {255, 255}, {256, -256}, {1000, -1000}, {1e9f, 3}};
    for (const auto& [x, y] : points)
        EXPECT_NEAR(perlinNoise(x, y), kLatticeValue, 1e-6f) << x;
    EXPECT_NEAR(perlinNoise(std::numeric_limits<float>::quiet_NaN(), 0.5f), kLatticeValue, 1e-6f);
    EXPECT_NEAR(perlinNoise(0.5f, std::numeric_limits<float>::infinity()), kLatticeValue, 1e-6f);
}

TEST(PerlinNoise, RepeatsEvery256Units) {
    for (float x = -3.875f; x < 4; x += 0.625f) {
        for (float y = 0.125f; y < 6; y += 0.75f) {
            const float n = perlinNoise(x, y);
            // Eighths are exact at these magnitudes, so the repeat is exact too.
            ASSERT_EQ(perlinNoise(x + 256, y), n) << x << " " << y;
            ASSERT_EQ(perlinNoise(x, y + 256), n) << x << " " << y;
            ASSERT_EQ(perlinNoise(x - 512, y + 768), n) << x << " " << y;
        }
    }
    EXPECT_NE(perlinNoise(0.5f, 0.5f), perlinNoise(128.5f, 0.5f));  // but not every 128
}

TEST(PerlinNoise, IsSmoothAndSpreadAroundZeroToOne) {
    double sum = 0, sumSquares = 0;
    float low = 1, high = 0, largestStep = 0;
    int n = 0;
    for (float x = -25.6f; x < 25.6f; x += 0.1f) {
        for (float y = 0.05f; y < 51.2f; y += 0.1f) {
            const float v = perlinNoise(x, y);
            ASSERT_GT(v, -0.3f);
            ASSERT_LT(v, 1.2f);
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v;
            sumSquares += double(v) * v;
            ++n;
            largestStep = std::max(largestStep, std::fabs(perlinNoise(x + 0.001f, y) - v));
        }
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, kLatticeValue, 0.03);
    EXPECT_GT(std::sqrt(sumSquares / n - mean * mean), 0.08);  // it really varies
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.85f);
    EXPECT_LT(largestStep, 0.01f);  // no seams between cells
    // Across zero too, where truncating instead of flooring the cell index would tear it.
    EXPECT_NEAR(perlinNoise(-0.0001f, 0.3f), perlinNoise(0.0001f, 0.3f), 1e-3f);
    EXPECT_NEAR(perlinNoise(0.7f, -0.0001f), perlinNoise(0.7f, 0.0001f), 1e-3f);
}

}  // namespace
}  // namespace kestrel
