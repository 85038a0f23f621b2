#include "platform/core/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrel {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// splitmix64: spreads any 64-bit seed (0 included) over a full, well-mixed generator state.
constexpr uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint32_t rotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = splitMix64(x);
    const uint64_t b = splitMix64(x);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
    // xoshiro never leaves the all-zero state; splitmix practically never yields it, but be sure.
    if (state_[0] == 0 && state_[1] == 0 && state_[2] == 0 && state_[3] == 0) state_[0] = 1;
}

uint32_t Random::nextBits() {
    // xoshiro128**
    const uint32_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotateLeft(state_[3], 11);
    return result;
}

float Random::unitFromBits(uint32_t bits) {
    // 2^24 - 1 is exact in float and the division is correctly rounded, so the top value gives
    // exactly 1 and the mapping is monotonic.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::value() {
    return unitFromBits(nextBits());
}

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    const float u = value();
    if (u >= 1) return max;  // min + (max - min) * 1 can round off max
    // In double so that wide ranges (max - min beyond the float range) do not overflow.
    const float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

uint32_t Random::below(uint32_t bound) {
    // Lemire's multiply-and-reject: the high word of bits * bound, retried on the few low words
    // that would make some results more likely than others.
    uint64_t m = static_cast<uint64_t>(nextBits()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextBits()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(below(span)));
    }
    // (max, min]: count down from min, never reaching max.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(min - static_cast<int64_t>(below(span)));
}

Vector2 Random::insideUnitCircle() {
    // Rejection from the square keeps the disc exactly uniform; about 1.3 tries on average.
    for (;;) {
        const Vector2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {  // about 1.9 tries on average
        const Vector3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

Vector3 Random::onUnitSphere() {
    // A uniform height and a uniform longitude cover the sphere uniformly (equal-area bands).
    const double z = range(-1.0f, 1.0f);
    const double phi = value() * kTwoPi;
    const double r = std::sqrt(std::max(0.0, 1 - z * z));
    return Vector3(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
                   static_cast<float>(z));
}

Quaternion Random::rotation() {
    // Shoemake's method: three uniforms to a uniform unit quaternion.
    const double u1 = value(), u2 = value(), u3 = value();
    const double a = std::sqrt(1 - u1), b = std::sqrt(u1);
    const Quaternion q(static_cast<float>(b * std::cos(kTwoPi * u3)),
                       static_cast<float>(a * std::sin(kTwoPi * u2)),
                       static_cast<float>(a * std::cos(kTwoPi * u2)),
                       static_cast<float>(b * std::sin(kTwoPi * u3)));
    return glm::normalize(q);
}

// ----- Perlin noise
// -------------------------------------------------------------------------------

namespace {

// The lattice hash: 0..255 shuffled once by a fixed seed, repeated so that index + 1 past 255
// needs no wrap. Built at compile time, so every build has the same noise.
constexpr std::array<uint8_t, 512> makePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = static_cast<uint8_t>(i);
    uint64_t x = 0x4b657374726e6f69ull;  // fixed; changing it changes every flicker in the game
    for (int i = 255; i > 0; --i) {
        const auto j = static_cast<int>(splitMix64(x) % static_cast<uint64_t>(i + 1));
        const uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i)
        doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<uint8_t, 512> kPermutation = makePermutation();

// Improved-noise gradients (the twelve cube edge directions, padded to sixteen) taken in the
// z = 0 plane, dotted with the offset from the lattice corner.
float gradient(int hash, float x, float y) {
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0f);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at the cell edges.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float mix(float a, float b, float t) {
    return a + t * (b - a);
}

// The raw noise is about [-1, 1] and 0 on the lattice; the game's noise is this affine remap
// of it, which puts the lattice at 0.69 / 1.483.
float remap(float raw) {
    return (raw + 0.69f) / 1.483f;
}

// Lattice cell index modulo 256 (the noise period); fmod keeps huge coordinates defined.
int cellIndex(float floorValue) {
    return static_cast<int>(std::fmod(floorValue, 256.0f)) & 255;
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return remap(0);
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = cellIndex(fx), yi = cellIndex(fy);
    const float xf = x - fx, yf = y - fy;  // exact: the fraction of a float is a float
    const float u = fade(xf), v = fade(yf);
    const auto& p = kPermutation;
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float bottom = mix(gradient(aa, xf, yf), gradient(ba, xf - 1, yf), u);
    const float top = mix(gradient(ab, xf, yf - 1), gradient(bb, xf - 1, yf - 1), u);
    return remap(mix(bottom, top, v));
}

}  // namespace kestrel
