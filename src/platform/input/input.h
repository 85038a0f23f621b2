#pragma once
// The touch-input layer: the one place the game asks about controls. It answers by name (axes
// and buttons) and for the Escape and Space keys, and keeps the cursor lock and visibility the
// game asks for.
//
// Input is the engine's subsystem for it (engine.input()): each frame, in the subsystems' phase
// before any per-frame hook, it calls `beginFrame` once. The layer then polls
// its sources, merges what they report and works out everything the game may ask during that
// frame, so every query gives the same answer from any hook of the frame. Edge queries
// (`buttonDown`, `keyUp`, ...) compare this frame with the previous one; read them in per-frame
// hooks, since a frame may run no physics step or several.
//
// Several sources may be active at once (a keyboard and the on-screen controls, or a replay and a
// test's own script): a control is held when any source holds it, and an axis takes the value of
// largest magnitude among the sources. Motion (mouse look, touch drag) is summed instead, since
// two pointers moving both turn the view.
//
// Control names are interned once (see Name), and the state of a frame lives in flat lists that
// keep their memory, so a frame with controls held allocates nothing and a query by name only
// looks the name up.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"
#include "platform/input/input_source.h"
#include "platform/input/touch_preferences.h"

namespace kestrel {

enum class CursorLockMode { None, Locked, Confined };

// How a positional axis follows its control. Rates are in units per second of unscaled time, so
// axes keep moving in menus shown while the game runs at time scale 0.
struct AxisSettings {
    float sensitivity = 3;  // [0, inf) speed toward a non-zero input
    float gravity = 3;      // [0, inf) speed back to 0 once the control is released
    float dead = 0.001f;    // [0, 1) magnitudes below this read as 0, raw or smoothed
    bool snap = true;       // input in the opposite direction starts from 0, no sweep through
};

class Engine;

class Input final : public Subsystem {
public:
    // The engine's layer, which starts each of its frames; it starts with no source (the
    // device setup, scripts and tests add theirs).
    static std::unique_ptr<Input> create(Engine& engine);

    // A layer of its own, whose frames the caller starts with beginFrame.
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    std::string_view name() const override { return "input"; }
    int order() const override { return subsystem_order::kInput; }
    // Starts the engine's frame: beginFrame with the engine's frame count and unscaled clock.
    void beforeFrameHooks() override;

    // The layer owns its sources for its whole life; they are polled in the order added.
    void addSource(std::unique_ptr<InputSource> source);

    // Starts a frame: polls every source and updates the smoothed axes by `unscaledDelta`.
    // Frame numbers must rise from one call to the next.
    void beginFrame(const InputFrame& frame);

    // Smoothed value of a positional axis, normally -1..1. A button of the same name drives the
    // axis as +1 while held, so "Fire1" reads both as a button and as an axis; a button is not
    // smoothed: it reads 1 from the frame it is pressed and 0 from the frame it is released, so a
    // trigger stops when the finger lifts. Of a stick's value and a button's, and of motion this
    // frame, the one of larger magnitude wins (motion is not clamped).
    float axis(std::string_view name) const;
    // The same without smoothing: where the control stands now (dead zone still applies).
    float axisRaw(std::string_view name) const;

    bool button(std::string_view name) const;      // held this frame
    bool buttonDown(std::string_view name) const;  // held this frame, not the previous one
    bool buttonUp(std::string_view name) const;    // held the previous frame, not this one

    bool key(Key key) const;
    bool keyDown(Key key) const;
    bool keyUp(Key key) const;

    // The pointer this frame (bottom-left origin, pixels); pressed and released edges as for
    // buttons.
    const PointerState& pointer() const { return now_.pointer(); }
    bool pointerDown() const { return now_.pointer().pressed && !previous_.pointer().pressed; }
    bool pointerUp() const { return !now_.pointer().pressed && previous_.pointer().pressed; }

    // Settings for one axis name; names never set use `AxisSettings{}`. Takes effect from the
    // next `beginFrame`.
    void setAxisSettings(std::string name, AxisSettings settings);

    // What the game asks of the pointer. Device sources that own a real pointer read these back
    // and apply them; the layer itself only keeps them. Start unlocked and visible.
    CursorLockMode cursorLock() const { return cursorLock_; }
    void setCursorLock(CursorLockMode mode) { cursorLock_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    // Whether the on-screen game controls (stick, fire, jump...) belong on the screen now; a
    // menu says no. Kept here like the cursor; the device source's controls follow it.
    bool onScreenControlsWanted() const { return onScreenControlsWanted_; }
    void setOnScreenControlsWanted(bool wanted) { onScreenControlsWanted_ = wanted; }

    // The player's choices for the on-screen controls; device sources with touch controls read
    // them back and apply them, as they do the cursor's. Setting them raises their version.
    const TouchPreferences& touchPreferences() const { return touchPreferences_; }
    void setTouchPreferences(TouchPreferences preferences) {
        preferences.version = touchPreferences_.version + 1;
        touchPreferences_ = std::move(preferences);
    }

    // Everything the sources reported for this frame, merged: what a recording keeps of it.
    const RawInput& state() const { return now_; }

    // The frame last started with `beginFrame`, or -1 before the first.
    long frame() const { return frame_; }

private:
    const AxisSettings& settingsFor(Name name) const;
    // 1 while a button of the name is held this frame, else 0.
    float buttonInput(Name name) const;
    void updateSmoothing(float delta);
    // Moves one name's smoothed value a frame on; false once it has settled back at 0.
    bool smooth(Name name, float& value, float delta) const;

    Engine* engine_ = nullptr;  // the engine whose frames this layer starts, if any
    std::vector<std::unique_ptr<InputSource>> sources_;
    RawInput now_;
    RawInput previous_;
    RawInput report_;  // each source's report, reused
    // Smoothed value per axis name; a name leaves the list once it has settled back at 0.
    std::vector<std::pair<Name, float>> smoothed_;
    std::vector<std::pair<Name, AxisSettings>> settings_;
    long frame_ = -1;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    TouchPreferences touchPreferences_;
    bool onScreenControlsWanted_ = true;
};

}  // namespace kestrel
