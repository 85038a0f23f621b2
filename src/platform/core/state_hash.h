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

// A 64-bit FNV-1a hash that values are folded into one at a time.
class StateHash {
public:
    void add(const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; ++i)
            value_ = (value_ ^ p[i]) * 0x100000001b3ull;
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
    template <class T>
    void addBits(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        add(bytes, sizeof(T));
    }
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace kestrel
