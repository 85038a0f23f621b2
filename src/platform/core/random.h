#pragma once
// The game's random numbers and its 2-D Perlin noise.
//
// One seedable generator serves the whole game (the Engine owns it), so a seed replays a run:
// the same seed gives the same bit stream on every machine and compiler, because the generator
// (xoshiro128**, seeded through splitmix64) and every mapping below are written here rather than
// taken from <random>'s implementation-defined distributions. The sphere and rotation helpers
// also go through the C library's sin and cos, which can differ in the last bit between
// platforms.

#include <array>
#include <cstdint>

#include "platform/core/math_types.h"

namespace kestrel {

class Random {
public:
    explicit Random(uint64_t seed = 0);
    // Restarts the sequence: after seed(s) the draws are those of Random(s).
    void seed(uint64_t seed);

    // The next 32 raw bits; every other draw is made from these.
    uint32_t nextBits();
    // Uniform in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float value();
    // Uniform in [min, max], both ends included; min > max are swapped.
    float range(float min, float max);
    // Uniform integer in [min, max); min == max gives min. With min > max the bounds swap roles
    // but keep their inclusivity, giving (max, min]: range(10, 0) draws 1..10.
    int range(int min, int max);
    // Uniform over the disc / ball of radius 1 (boundary included).
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    // Uniform over the sphere of radius 1 (unit length up to rounding).
    Vector3 onUnitSphere();
    // Uniform over all rotations; unit length.
    Quaternion rotation();

    // The mapping value() applies to raw bits: the top 24 bits over 2^24 - 1, so 0 and 1 are
    // both reachable. Public so the two ends can be checked without hunting for a seed.
    static float unitFromBits(uint32_t bits);

private:
    uint32_t below(uint32_t bound);  // uniform in [0, bound), bound > 0, no modulo bias

    std::array<uint32_t, 4> state_{};
};

// 2-D Perlin noise at (x, y). Deterministic; no generator is involved. Smooth, with features
// about one unit apart, repeating every 256 units along both axes. Values lie around [0, 1]
// and may stray outside it: about one sample in a thousand does, reaching roughly -0.2 and
// 1.07, so clamp when the use needs [0, 1]. The mean sits a little below 0.5, at 0.4652731,
// which is also the value at every integer point (x, y): sample between integers (at a
// fractional offset, or along time) to see variation. Non-finite input gives that same value.
float perlinNoise(float x, float y);

}  // namespace kestrel
