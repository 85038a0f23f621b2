#pragma once
// A hash that a module folds its state into, for the digest a recorded run checks itself against
// each frame (platform/app/state_digest.h). Values go in by their bits, so two runs agree only
// when they agree exactly.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/math_types.h"

namespace kestrel {

// A 64-bit hash that values are folded into one at a time.
class StateHash {
public:
    // Eight bytes at a time, each word multiplied in and its high half folded down, so a frame's
    // thousands of values hash in a few microseconds.
    void add(const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (; size >= 8; size -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (size) {
            uint64_t word = 0;
            std::memcpy(&word, p, size);
            mix(word ^ (uint64_t(size) << 56));
        }
    }
    void add(float value) { addBits(value == 0 ? 0.0f : value); }  // -0 and 0 are one state
    void add(double value) { addBits(value == 0 ? 0.0 : value); }
    void add(int64_t value) { addBits(value); }
    void add(const std::string& text) {
        add(int64_t(text.size()));
        add(text.data(), text.size());
    }
    // Where a thing stands: its position and rotation.
    void addPlace(const Vector3& position, const Quaternion& rotation) {
        for (float value :
             {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z})
            add(value);
    }
    uint64_t value() const { return value_; }

private:
    void mix(uint64_t word) {
        value_ = (value_ ^ word) * 0x9e3779b97f4a7c15ull;
        value_ ^= value_ >> 29;
    }
    template <class T>
    void addBits(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        add(bytes, sizeof(T));
    }
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace kestrel
