#pragma once
// A retained button bound in the scene to operations: a click invokes its bindings in order, as
// the controls of the game's screens do (the briefing's start control starts the mission, then
// hides the briefing). Until the touch layer draws buttons, a button is clicked by
// the named input button it listens to (a key on the desktop, a press in a scripted timeline)
// or from code.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace kestrel {

class Button final : public Behaviour {
public:
    // Each checked when the scene loads: its target has the operation and takes the argument.
    //   "onClick": [{"target": {"ref": "Mission"}, "operation": "StartMission"},
    //               {"target": {"ref": "Briefing"}, "operation": "SetActive", "argument": false}]
    // A single binding object (older files) reads as a list of one.
    std::vector<Binding> onClick;
    std::string inputButton;  // input button that clicks it; empty: clicked from code only
    bool interactable = true;

    // Invokes every binding, even when an earlier one hides the button; nothing when not
    // interactable or hidden.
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
