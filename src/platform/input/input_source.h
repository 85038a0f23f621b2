#pragma once
// What an input device reports each frame, and the interface every device implements.
//
// A source models one device (keyboard and mouse, the on-screen touch controls, a scripted
// timeline) and reports only its present state: what is held and where each axis stands. Presses,
// releases, smoothing and the merge of several devices are the job of `Input` (input.h), so that
// every source gives the game exactly the same answers for the same physical state.

#include <functional>
#include <map>
#include <set>
#include <string>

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
// control names ("Horizontal", "Fire1", ...); a source that knows no control of a name leaves it
// out, which reads as released and centred.
// The pointer: the mouse, or the first finger on a touch screen. Positions are screen pixels
// with the origin at the bottom left, as devices report them; the GUI turns them y-down.
struct PointerState {
    bool present = false;  // false: this source has no pointer
    float x = 0, y = 0;
    bool pressed = false;  // the mouse's main button held, or a finger down
};

struct RawInput {
    // Where each positional control stands now (a stick, a key pair, an on-screen pad), -1..1.
    // Values outside the range are clamped and values that are not finite read as 0.
    std::map<std::string, float, std::less<>> axes;
    // How far each pointer-like control moved since the previous frame (mouse look, touch drag),
    // in the source's own scaled units. Not clamped and not smoothed; a value that is not finite
    // is dropped.
    std::map<std::string, float, std::less<>> motion;
    std::set<std::string, std::less<>> buttonsHeld;
    std::set<Key> keysHeld;
    PointerState pointer;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame by `Input::beginFrame`, in the order the sources were added, with an
    // empty `into`. Fill it with the devices' state for the frame being started.
    virtual void poll(const InputFrame& frame, RawInput& into) = 0;
};

}  // namespace kestrel
