#pragma once
// A retained button bound in the scene to an operation: a click sends the operation by name to
// the target object, as the controls of the game's screens do. Until the touch layer draws
// buttons, a button is clicked by the named input button it listens to (a key on the desktop,
// a press in a scripted timeline) or from code.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace kestrel {

class Button final : public Behaviour {
public:
    Ref<GameObject> target;   // receives the operation
    std::string operation;    // operation name, e.g. "StartMission"
    std::string inputButton;  // input button that clicks it; empty: clicked from code only
    bool interactable = true;

    // Sends the operation to the target; nothing when not interactable or hidden.
    void click();
    void onFrame() override;

    static void describe(Describe<Button>& d) {
        d.field("target", &Button::target)
            .field("operation", &Button::operation)
            .field("inputButton", &Button::inputButton)
            .field("interactable", &Button::interactable)
            .op("click", &Button::click);
    }
};

}  // namespace kestrel
