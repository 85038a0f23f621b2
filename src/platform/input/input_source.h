#pragma once
// What an input device reports each frame, and the interface every device implements.
//
// A source models one device (keyboard and mouse, the on-screen touch controls, a scripted
// timeline) and reports only its present state: what is held and where each axis stands. Presses,
// releases, smoothing and the merge of several devices are the job of `Input` (input.h), so that
// every source gives the game exactly the same answers for the same physical state.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/name.h"

namespace kestrel {

// The two keys the game reads directly. Escape is also the device's back key on a phone.
enum class Key { Escape, Space };

// The frame being started, as `Input::beginFrame` receives it from the engine.
struct InputFrame {
    long frame = 0;           // the engine's frame counter; rises by one each frame
    double unscaledTime = 0;  // real seconds since start at the start of this frame
    float unscaledDelta = 0;  // real seconds since the previous frame, >= 0
};

// The state of the devices a source models, at the start of one frame. Names are the game's
// control names ("Horizontal", "Fire1", ...), interned once (a source keeps its Names); a source
// that knows no control of a name leaves it out, which reads as released and centred.
//
// The state lives in small flat lists that keep their memory from frame to frame, so reporting
// the same controls again allocates nothing. Values are cleaned on the way in, so no query ever
// hands the game a NaN.
// The pointer: the mouse, or the first finger on a touch screen. Positions are screen pixels
// with the origin at the bottom left, as devices report them; the GUI turns them y-down.
struct PointerState {
    bool present = false;  // false: this source has no pointer
    float x = 0, y = 0;
    bool pressed = false;  // the mouse's main button held, or a finger down
};

class RawInput {
public:
    // Where a positional control stands now (a stick, a key pair, an on-screen pad), -1..1.
    // Values outside the range are clamped, values that are not finite read as 0, and a name set
    // twice keeps the value of larger magnitude (the earlier one on a tie).
    void setAxis(Name name, float value);
    // How far a pointer-like control moved since the previous frame (mouse look, touch drag), in
    // the source's own scaled units. Not clamped and not smoothed; reports of one name add up and
    // a value that is not finite is dropped.
    void addMotion(Name name, float delta);
    void holdButton(Name name);
    void holdKey(Key key);
    // One pointer for the game: merged reports keep the first source's, unless a later one
    // presses while it does not. A place that is not finite is dropped.
    void setPointer(const PointerState& pointer);

    float axis(Name name) const;  // 0 when not reported
    float motion(Name name) const;
    bool buttonHeld(Name name) const;
    bool keyHeld(Key key) const { return keys_ & keyBit(key); }

    const std::vector<std::pair<Name, float>>& axes() const { return axes_; }
    const std::vector<std::pair<Name, float>>& motions() const { return motion_; }
    const std::vector<Name>& buttonsHeld() const { return buttons_; }
    uint32_t keysHeld() const { return keys_; }
    const PointerState& pointer() const { return pointer_; }

    // Forgets the state and keeps the memory.
    void clear();
    // Makes room for as much state as `other` holds, so swapping the two later allocates nothing.
    void reserveLike(const RawInput& other);
    // Adds another report by the rules above: the layer merges its sources this way.
    void merge(const RawInput& other);

private:
    static uint32_t keyBit(Key key) { return 1u << unsigned(key); }

    std::vector<std::pair<Name, float>> axes_;
    std::vector<std::pair<Name, float>> motion_;
    std::vector<Name> buttons_;
    uint32_t keys_ = 0;
    PointerState pointer_;
};

namespace detail {
// The entry of a name in a flat list of (Name, value) pairs, or end().
template <class Entries>
auto findNamed(Entries& entries, Name name) {
    return std::find_if(entries.begin(), entries.end(),
                        [name](const auto& entry) { return entry.first == name; });
}
}  // namespace detail

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame by `Input::beginFrame`, in the order the sources were added, with an
    // empty `into`. Fill it with the devices' state for the frame being started.
    virtual void poll(const InputFrame& frame, RawInput& into) = 0;
};

}  // namespace kestrel
