#pragma once
// A retained button bound in the scene to an operation: a click invokes its binding, as the
// controls of the game's screens do. Until the touch layer draws buttons, a button is clicked by
// the named input button it listens to (a key on the desktop, a press in a scripted timeline)
// or from code.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace kestrel {

class Button final : public Behaviour {
public:
    Binding onClick;          // checked when the scene loads: the target has the operation
    std::string inputButton;  // input button that clicks it; empty: clicked from code only
    bool interactable = true;

    // Invokes the binding; nothing when not interactable or hidden.
    void click();
    void onFrame() override;
    void describeState(StateWriter& out) const override;

    static void describe(Describe<Button>& d) {
        d.field("onClick", &Button::onClick)
            .field("inputButton", &Button::inputButton)
            .field("interactable", &Button::interactable)
            .op("click", &Button::click);
    }
};

}  // namespace kestrel
