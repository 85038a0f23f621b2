#pragma once
// A retained button bound in the scene to operations: a click invokes its bindings in order, as
// the controls of the game's screens do (the briefing's start control starts the mission, then
// hides the briefing). It is clicked by a touch or mouse press released on it while it is the
// topmost widget there (UiSystem), by the named input button it listens to (a key on the
// desktop, a press in a scripted timeline), or from code. While pressed, the Image on its object
// is tinted by `pressedColor`; while not interactable, by `disabledColor`.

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
    // A second one, for a panel's main button that answers two keys: the pause panel's Resume
    // takes Escape, as the pause control does, and Enter, as every panel's main button does.
    std::string secondInputButton;
    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Held down by the pointer now (the pressed look).
    bool pressed() const { return pressed_; }
    // The tint of its image this frame.
    Color tint() const;

    // Invokes every binding, even when an earlier one hides the button; nothing when not
    // interactable or hidden.
    void click();
    void onFrame() override;
    void onEnable() override;
    void describeState(StateWriter& out) const override;

    static void describe(Describe<Button>& d) {
        d.field("onClick", &Button::onClick)
            .field("inputButton", &Button::inputButton)
            .field("secondInputButton", &Button::secondInputButton)
            .field("interactable", &Button::interactable)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .op("click", &Button::click);
    }

private:
    friend class UiSystem;
    bool pressed_ = false;
    long shownInFrame_ = -1;  // a key in this frame opened its panel: it is not this button's
};

}  // namespace kestrel
