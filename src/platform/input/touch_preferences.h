#pragma once
// What the player chose for the on-screen controls: where each control sits and how big (a
// layout of their own), how big and how see-through they all are, and which hand they are laid
// out for. The game sets them on the Input layer; the device's touch controls take them up at the
// end of the frame, so the controls follow the player's settings from the next frame on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math_types.h"

namespace kestrel {

// A rectangle within the safe area, 0..1 from its top left.
struct TouchArea {
    Vector2 position{};  // top left
    Vector2 size{};

    bool contains(Vector2 at) const {
        return at.x >= position.x && at.y >= position.y && at.x < position.x + size.x &&
               at.y < position.y + size.y;
    }
    bool operator==(const TouchArea&) const = default;
};

// One round control's place: its centre, 0..1 within the safe area, and its radius in screen
// heights.
struct TouchPlace {
    std::string name;
    Vector2 position{};
    float radius = 0;
    bool operator==(const TouchPlace&) const = default;
};

struct TouchPreferences {
    // Places of the named controls; a control not named keeps the layout's own place, and a
    // name the layout lacks places nothing (the pause control is the HUD's, placed by the game).
    std::vector<TouchPlace> places;
    // Where a finger takes the stick, and where it looks; elsewhere it does nothing. Empty
    // sizes keep the layout's own areas.
    TouchArea stickArea{}, lookArea{};
    float size = 1;           // [Limits: 0.5..2] scales every control's radius and the stick's
    float opacity = 1;        // [Limits: 0..1] scales how strongly the controls are drawn
    bool leftHanded = false;  // mirrored left to right: the stick on the right, fire on the left
    // Set while a screen takes the fingers itself (the layout editor): the controls are not
    // drawn and answer no finger.
    bool suspended = false;
    // Raised by each change, so the controls only lay themselves out again when there is one.
    uint64_t version = 0;
};

}  // namespace kestrel
