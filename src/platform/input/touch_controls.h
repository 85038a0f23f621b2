#pragma once
// The on-screen controls of a phone: a movement stick that appears where the left thumb lands,
// look by dragging on the right half, and round buttons at layout positions. This is the logic
// and the state to draw, with no drawing of its own: the renderer reads `stick()` and `button()`.
//
// Screen positions are normalised like device_events.h (x 0..1 left to right, y 0..1 top to
// bottom). Sizes (radii, drags) are in screen heights, so a round control stays round whatever the
// aspect ratio; `setScreen` gives the aspect and the safe area (the insets a notch or rounded
// corners leave unusable), inside which the button positions are laid out.
//
// Each finger owns the control it came down on until it lifts:
//   - on a button (the nearest whose circle it hits): that button is held, and stays held when
//     the finger slides off it, so a thumb that drifts while firing keeps firing;
//   - elsewhere in the stick area: the stick, centred where the finger landed, unless
//     another finger already has it (then the finger owns nothing);
//   - elsewhere in the look area: look; its movement adds to the look drag;
//   - anywhere else: nothing.
// The player's preferences (touch_preferences.h) move and size the controls and mirror them for
// the left hand.
// A button pressed and released between two polls is still held for one poll.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/input/device_events.h"
#include "platform/input/touch_preferences.h"

namespace kestrel {

struct TouchLayout {
    struct ButtonPlace {
        std::string name;  // the control name the button holds ("Fire1")
        Vector2 position;  // centre, 0..1 within the safe area
        float radius = 0;  // (0, 1] screen heights
    };
    std::vector<ButtonPlace> buttons;
    std::string stickX = "Horizontal";  // +1 right
    std::string stickY = "Vertical";    // +1 up
    float stickRadius = 0.12f;          // (0, 1] screen heights: the knob stops at this distance
    float stickDeadZone = 0.15f;        // [0, 1) of the radius: closer to the centre reads as 0
    // Within the safe area: where a finger takes the stick (the left half) and where it looks.
    TouchArea stickArea{{0, 0}, {0.5f, 1}};
    TouchArea lookArea{{0.5f, 0}, {0.5f, 1}};

    // Fire, aim, reload, jump, crouch, grenade, melee and cycle on the right-hand side.
    static TouchLayout defaults();
};

// What the screen leaves to the controls, in normalised units from each edge.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class TouchControls {
public:
    // Fingers tracked at once; more go unnoticed until one lifts.
    static constexpr std::size_t kMaxFingers = 10;

    struct StickView {
        bool active = false;  // a finger holds the stick; hidden otherwise
        Vector2 origin{};     // where the finger landed (normalised screen)
        Vector2 knob{};       // the finger, held within the radius (normalised screen)
        float radius = 0;     // screen heights
    };
    struct ButtonView {
        std::string_view name;
        Vector2 centre{};  // normalised screen
        float radius = 0;  // screen heights
        bool pressed = false;
    };

    explicit TouchControls(TouchLayout layout = TouchLayout::defaults());

    // A new layout lets go of every finger. Sizes its tables, so call it when the layout is
    // loaded, not each frame.
    void setLayout(TouchLayout layout);

    // `aspect` is width / height, > 0. Fingers down keep what they own.
    void setScreen(float aspect, SafeInsets safeArea);
    // The player's places, sizes, opacity and hand; a preference of a version already taken up
    // changes nothing, a new one lets go of every finger.
    void setPreferences(const TouchPreferences& preferences);
    // How strongly the controls are drawn, 0..1.
    float opacity() const { return opacity_; }
    // The areas in force, normalised screen (mirrored for the left hand).
    TouchArea stickArea() const { return onScreen(effective_.stickArea); }
    TouchArea lookArea() const { return onScreen(effective_.lookArea); }
    // Hidden controls ignore fingers and let go of all they hold.
    void setVisible(bool visible);
    // Shown and answering fingers: made visible, not suspended, and not standing aside.
    bool visible() const { return visible_ && !suspended_ && !standingAside_; }
    // A screen with no game to play (a menu) puts the controls away for as long as it is shown,
    // without changing whether they will be visible when it is gone.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    void fingerDown(FingerId finger, Vector2 at);
    void fingerMoved(FingerId finger, Vector2 at);
    void fingerUp(FingerId finger);
    void releaseAll();

    // The stick's value: x right, y up, each -1..1 and the length at most 1; 0 within the dead
    // zone, rising from there to 1 at the rim.
    Vector2 stickValue() const;
    // Look drag since the last `endPoll`, in screen heights (x right, y down).
    Vector2 lookDrag() const { return lookDrag_; }
    // Held now, or pressed and released since the last `endPoll`.
    bool buttonHeld(std::size_t index) const;
    // Forgets the look drag and the taps: the frame's state has been read.
    void endPoll();

    StickView stick() const;
    std::size_t buttonCount() const { return buttons_.size(); }
    ButtonView button(std::size_t index) const;
    const TouchLayout& layout() const { return layout_; }

private:
    enum class Role { Free, Nothing, Stick, Look, Button };
    struct Finger {
        FingerId id = 0;
        Role role = Role::Free;
        std::size_t button = 0;
        Vector2 last{};
    };
    struct ButtonState {
        Vector2 centre{};
        int fingers = 0;  // fingers that own it
        bool tapped = false;
    };

    Finger* find(FingerId id);
    void release(Finger& finger);
    void placeButtons();
    // The layout with the preferences applied, before the safe area.
    void applyPreferences();
    TouchArea onScreen(TouchArea area) const;
    // Distance between two normalised points, in screen heights.
    float distance(Vector2 a, Vector2 b) const;

    TouchLayout layout_;
    TouchLayout effective_;  // layout_ with the preferences applied
    TouchPreferences preferences_;
    bool preferred_ = false;  // preferences_ has been set
    float opacity_ = 1;
    bool standingAside_ = false;  // the preferences ask it to (the layout editor is open)
    float aspect_ = 16.0f / 9.0f;
    SafeInsets safeArea_{};
    bool visible_ = true;
    bool suspended_ = false;
    std::array<Finger, kMaxFingers> fingers_{};
    std::vector<ButtonState> buttons_;  // one per layout button, sized once
    bool stickActive_ = false;
    Vector2 stickOrigin_{};
    Vector2 stickFinger_{};
    Vector2 lookDrag_{};
};

}  // namespace kestrel
