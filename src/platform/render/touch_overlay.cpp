#include "platform/render/touch_overlay.h"

#include <string>

#include "platform/input/touch_controls.h"
#include "platform/ui/draw_list_2d.h"

namespace kestrel {
namespace {

const Color kStickBase{1, 1, 1, 0.18f};
const Color kStickKnob{1, 1, 1, 0.5f};
const Color kButtonIdle{1, 1, 1, 0.25f};
const Color kButtonPressed{1, 0.85f, 0.3f, 0.7f};
const Color kLabel{1, 1, 1, 0.9f};
constexpr float kKnobShare = 0.45f;   // of the stick's radius
constexpr float kLabelShare = 0.45f;  // of a button's radius: the label's height

}  // namespace

void drawTouchControls(const TouchControls& controls, Vector2 screen, DrawList2D& out) {
    if (!controls.visible()) return;
    auto pixels = [&](Vector2 normalised) { return normalised * screen; };
    // The player's opacity scales every part alike, so a faint layout keeps its contrasts.
    const float opacity = controls.opacity();
    auto faded = [&](Color color) {
        color.a *= opacity;
        return color;
    };
    const TouchControls::StickView stick = controls.stick();
    if (stick.active) {
        const float radius = stick.radius * screen.y;
        out.disc(pixels(stick.origin), radius, faded(kStickBase), "touch stick");
        out.disc(pixels(stick.knob), radius * kKnobShare, faded(kStickKnob), "touch stick knob");
    }
    for (size_t i = 0; i < controls.buttonCount(); ++i) {
        const TouchControls::ButtonView button = controls.button(i);
        const Vector2 centre = pixels(button.centre);
        const float radius = button.radius * screen.y;
        const std::string name(button.name);
        // The disc and its label are told apart by their sources (a pressed disc says so).
        out.disc(centre, radius, faded(button.pressed ? kButtonPressed : kButtonIdle),
                 "touch " + name + (button.pressed ? " pressed" : ""));
        const UiRect box{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
        out.text(box, name, radius * kLabelShare, faded(kLabel), "touch " + name);
    }
}

}  // namespace kestrel
