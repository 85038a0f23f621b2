/*
 * Turns finger events into a stick value, a look drag and button states that are read by polling.
 * The layout and the player's preferences are merged into `effective_`, and the button centres are
 * then mapped through the safe area into `buttons_`, which shares its indices with both button
 * lists. `fingerDown` gives a finger one role, and later moves and the lift act through that role.
 * Taps and look drag build up between polls, so `endPoll` has to come after the frame's reads.
 */
#include "platform/input/touch_controls.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

namespace kestrel {

TouchLayout TouchLayout::defaults() {
    TouchLayout layout;
    // Spaced for a 16:9 screen so that no two circles overlap; the thumb that fires sits lowest
    // on the right, aim and melee within reach of it, the rarer controls further up.
    layout.buttons = {
        {"Fire1", {0.88f, 0.70f}, 0.11f},  {"Aim", {0.74f, 0.82f}, 0.08f},
        {"Reload", {0.82f, 0.45f}, 0.06f}, {"Jump", {0.95f, 0.45f}, 0.07f},
        {"Crouch", {0.95f, 0.92f}, 0.06f}, {"ThrowGrenade", {0.70f, 0.55f}, 0.06f},
        {"Melee", {0.62f, 0.85f}, 0.06f},  {"CycleWeapons", {0.88f, 0.20f}, 0.06f},
    };
    return layout;
}

TouchControls::TouchControls(TouchLayout layout) {
    setLayout(std::move(layout));
}

void TouchControls::setLayout(TouchLayout layout) {
    assert(layout.stickRadius > 0 && layout.stickDeadZone >= 0 && layout.stickDeadZone < 1 &&
           "TouchLayout: the stick radius is > 0 and its dead zone a fraction of it in [0, 1)");
    // Must come before the table is replaced: `release` indexes `buttons_` with the finger's
    // stored button, which a shorter new table might not have.
    releaseAll();
    layout_ = std::move(layout);
    buttons_.assign(layout_.buttons.size(), ButtonState{});
    applyPreferences();
}

void TouchControls::setPreferences(const TouchPreferences& preferences) {
    // `preferred_` lets the first call through even when its version is 0, the value a default
    // `preferences_` already holds.
    if (preferred_ && preferences.version == preferences_.version) return;
    releaseAll();
    preferences_ = preferences;
    preferred_ = true;
    applyPreferences();
}

void TouchControls::applyPreferences() {
    // Starts from the untouched layout each time, so sizes and mirroring never compound: size 2
    // applied twice still gives twice the radius, not four times.
    effective_ = layout_;
    opacity_ = 1;
    standingAside_ = preferred_ && preferences_.suspended;
    if (preferred_) {
        const TouchPreferences& p = preferences_;
        // `std::clamp` would pass a NaN through, so anything not finite falls back to 1 first.
        const float size = std::isfinite(p.size) ? std::clamp(p.size, 0.5f, 2.0f) : 1.0f;
        opacity_ = std::isfinite(p.opacity) ? std::clamp(p.opacity, 0.0f, 1.0f) : 1.0f;
        for (TouchLayout::ButtonPlace& button : effective_.buttons) {
            // A player's own place replaces the layout's before scaling and mirroring, so both
            // apply to it too. If a name occurs twice, the last one with a positive radius wins.
            for (const TouchPlace& place : p.places)
                if (place.name == button.name && place.radius > 0) {
                    button.position = place.position;
                    button.radius = place.radius;
                }
            button.radius *= size;
            if (p.leftHanded) button.position.x = 1 - button.position.x;
        }
        effective_.stickRadius *= size;
        if (p.stickArea.size.x > 0 && p.stickArea.size.y > 0) effective_.stickArea = p.stickArea;
        if (p.lookArea.size.x > 0 && p.lookArea.size.y > 0) effective_.lookArea = p.lookArea;
        if (p.leftHanded)
            for (TouchArea* area : {&effective_.stickArea, &effective_.lookArea})
                area->position.x = 1 - area->position.x - area->size.x;
    }
    placeButtons();
}

// Maps safe-area fractions to the whole screen: with insets of 0.1 left and right the width is
// 0.8, so x 0.25 lands at 0.1 + 0.25 * 0.8 = 0.3.
TouchArea TouchControls::onScreen(TouchArea area) const {
    const float width = 1 - safeArea_.left - safeArea_.right;
    const float height = 1 - safeArea_.top - safeArea_.bottom;
    return {{safeArea_.left + area.position.x * width, safeArea_.top + area.position.y * height},
            {area.size.x * width, area.size.y * height}};
}

void TouchControls::setScreen(float aspect, SafeInsets safeArea) {
    assert(std::isfinite(aspect) && aspect > 0 &&
           "TouchControls::setScreen: the aspect is the window's width / height, > 0");
    aspect_ = aspect;
    safeArea_ = safeArea;
    // Only the stored centres need refreshing; the stick and look areas are mapped on each call.
    // Finger counts and taps stay as they are.
    placeButtons();
}

void TouchControls::placeButtons() {
    const float width = 1 - safeArea_.left - safeArea_.right;
    const float height = 1 - safeArea_.top - safeArea_.bottom;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Vector2 at = effective_.buttons[i].position;
        buttons_[i].centre = {safeArea_.left + at.x * width, safeArea_.top + at.y * height};
    }
}

void TouchControls::setVisible(bool visible) {
    if (!visible) releaseAll();
    visible_ = visible;
}

void TouchControls::setSuspended(bool suspended) {
    // Only the change to suspended lets go. While it lasts `fingerDown` takes no finger, so
    // repeated calls have nothing to release.
    if (suspended && !suspended_) releaseAll();
    suspended_ = suspended;
}

float TouchControls::distance(Vector2 a, Vector2 b) const {
    // Scaling x by the aspect puts both axes in screen heights: at 16:9, 0.09 across counts as
    // 0.16.
    return glm::length(Vector2((a.x - b.x) * aspect_, a.y - b.y));
}

TouchControls::Finger* TouchControls::find(FingerId id) {
    for (Finger& finger : fingers_) {
        // A freed slot keeps its old id, so the role has to be checked as well.
        if (finger.role != Role::Free && finger.id == id) return &finger;
    }
    return nullptr;
}

void TouchControls::fingerDown(FingerId id, Vector2 at) {
    if (!visible()) return;
    // A lift the device never reported: the finger starts over.
    if (Finger* stale = find(id)) release(*stale);
    Finger* finger = nullptr;
    for (Finger& slot : fingers_) {
        if (slot.role == Role::Free) {
            finger = &slot;
            break;
        }
    }
    if (!finger) return;
    finger->id = id;
    finger->last = at;

    // The table's size stands for "no button hit". Buttons are tried before the areas, because
    // they may lie inside one; at equal distances the lower index wins.
    std::size_t nearest = buttons_.size();
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const float d = distance(at, buttons_[i].centre);
        if (d <= effective_.buttons[i].radius && d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    if (nearest < buttons_.size()) {
        finger->role = Role::Button;
        finger->button = nearest;
        ++buttons_[nearest].fingers;
        // Set on landing, so a finger that lifts before the next poll still reads as held.
        buttons_[nearest].tapped = true;
    } else if (stickArea().contains(at)) {
        finger->role = stickActive_ ? Role::Nothing : Role::Stick;
        if (finger->role == Role::Stick) {
            stickActive_ = true;
            stickOrigin_ = stickFinger_ = at;
        }
    } else if (lookArea().contains(at)) {
        finger->role = Role::Look;
    } else {
        finger->role = Role::Nothing;
    }
}

void TouchControls::fingerMoved(FingerId id, Vector2 at) {
    Finger* finger = find(id);
    if (!finger) return;
    if (finger->role == Role::Look) {
        // Adds up, because several moves, or several look fingers, may arrive between two polls.
        lookDrag_ += Vector2((at.x - finger->last.x) * aspect_, at.y - finger->last.y);
    } else if (finger->role == Role::Stick) {
        stickFinger_ = at;
    }
    finger->last = at;
}

void TouchControls::fingerUp(FingerId id) {
    if (Finger* finger = find(id)) release(*finger);
}

void TouchControls::release(Finger& finger) {
    if (finger.role == Role::Button) {
        // A count, not a flag: with two fingers on one button, lifting one leaves it held.
        // `tapped` is left alone so that a quick tap outlives the lift.
        --buttons_[finger.button].fingers;
    } else if (finger.role == Role::Stick) {
        stickActive_ = false;
    }
    finger.role = Role::Free;
}

void TouchControls::releaseAll() {
    for (Finger& finger : fingers_) {
        if (finger.role != Role::Free) release(finger);
    }
    // Nothing held before the loss may still reach the game as a tap.
    for (ButtonState& button : buttons_)
        button.tapped = false;
    lookDrag_ = {};
}

Vector2 TouchControls::stickValue() const {
    if (!stickActive_) return {};
    // The offset in screen heights with y up, as a fraction of the radius.
    const Vector2 offset((stickFinger_.x - stickOrigin_.x) * aspect_,
                         stickOrigin_.y - stickFinger_.y);
    const float length = glm::length(offset) / effective_.stickRadius;
    // Also catches a zero offset, which the division by its length below could not take.
    if (length <= layout_.stickDeadZone) return {};
    // Rescales so the value starts from 0 at the dead zone's edge instead of jumping: with a dead
    // zone of 0.15, a length of 0.575 gives 0.425 / 0.85 = 0.5, and anything past the rim gives 1.
    const float magnitude =
        (std::min(length, 1.0f) - layout_.stickDeadZone) / (1 - layout_.stickDeadZone);
    return offset / glm::length(offset) * magnitude;
}

bool TouchControls::buttonHeld(std::size_t index) const {
    assert(index < buttons_.size() && "TouchControls::buttonHeld: index below buttonCount()");
    return buttons_[index].fingers > 0 || buttons_[index].tapped;
}

void TouchControls::endPoll() {
    for (ButtonState& button : buttons_)
        button.tapped = false;
    lookDrag_ = {};
}

TouchControls::StickView TouchControls::stick() const {
    if (!stickActive_) return {};
    // Unlike in `stickValue`, y stays downward, since the result is a screen position. The
    // clamping is done in screen heights, and x is divided by the aspect again for the knob.
    Vector2 offset((stickFinger_.x - stickOrigin_.x) * aspect_, stickFinger_.y - stickOrigin_.y);
    const float length = glm::length(offset);
    if (length > effective_.stickRadius) offset *= effective_.stickRadius / length;
    return StickView{.active = true,
                     .origin = stickOrigin_,
                     .knob = stickOrigin_ + Vector2(offset.x / aspect_, offset.y),
                     .radius = effective_.stickRadius};
}

TouchControls::ButtonView TouchControls::button(std::size_t index) const {
    assert(index < buttons_.size() && "TouchControls::button: index below buttonCount()");
    // The name is a view into `layout_`, so it must not be kept across `setLayout`.
    return ButtonView{.name = layout_.buttons[index].name,
                      .centre = buttons_[index].centre,
                      .radius = effective_.buttons[index].radius,
                      .pressed = buttonHeld(index)};
}

}  // namespace kestrel
