#pragma once
// Keyboard play of a canvas's buttons: the arrow keys (the "Horizontal" and "Vertical" axes)
// move a focus from button to button across the screen, and "Submit" (Enter) clicks the focused
// one. Only buttons a touch could reach count: shown, interactable and topmost at their centre,
// so a notice over a screen keeps the focus on the notice. The focused button is outlined.
//
// Placed on a canvas (or any object above the buttons), it walks the Buttons below it. The first
// arrow press (or Enter) focuses the button nearest the top left; a press then moves to the nearest
// button in that direction, and nothing moves when there is none. A focus whose button was hidden,
// covered or disabled is dropped.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math_types.h"
#include "platform/ui/button.h"

namespace kestrel {

class ButtonNavigator final : public Behaviour {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    Color focusColor{1, 0.85f, 0.3f, 1};
    float outlineWidth = 4;  // screen pixels

    // The focused button; null when none.
    Button* focused() const { return focused_.get(); }
    // Puts the focus on a button (none: clears it).
    void focus(Button* button) { focused_ = Ref<Button>(button); }
    // Moves the focus one step the way `direction` points (x right, y down on screen).
    void move(Vector2 direction);

    void onFrame() override;
    void onGui() override;

    static void describe(Describe<ButtonNavigator>& d) {
        d.field("horizontalAxis", &ButtonNavigator::horizontalAxis)
            .field("verticalAxis", &ButtonNavigator::verticalAxis)
            .field("submitButton", &ButtonNavigator::submitButton)
            .field("focusColor", &ButtonNavigator::focusColor)
            .field("outlineWidth", &ButtonNavigator::outlineWidth);
    }

private:
    bool reachable(Button& button) const;
    bool pressedEdge(const std::string& axis, float& last, float& value) const;

    Ref<Button> focused_;
    float lastHorizontal_ = 0, lastVertical_ = 0;
};

}  // namespace kestrel
