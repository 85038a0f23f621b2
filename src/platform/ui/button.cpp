#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/core/state_writer.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace kestrel {

void Button::click() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    // A copy: a bound operation may change this button's bindings.
    const std::vector<Binding> bindings = onClick;
    for (const Binding& binding : bindings)
        invoke(binding, engine().log());
}

void Button::onFrame() {
    const Input& input = engine().input();
    const auto down = [&](const std::string& name) {
        return !name.empty() && input.buttonDown(name);
    };
    if (!down(inputButton) && !down(secondInputButton)) return;
    // The key stands in for a tap on the button's middle: a button under another panel (the
    // continue offer's under the failure panel, the pause control under any panel) does not
    // answer, nor one its own panel's opening just showed, so one press takes only the main
    // button of the panel on top.
    if (shownInFrame_ == engine().time().frameCount()) return;
    const UiSystem* ui = engine().findSubsystem<UiSystem>();
    // Under a full-screen ad the keys are the ad's, not the game's widgets'.
    if (ui && ui->screenCovered()) return;
    if (!ui || ui->keyReaches(*this)) click();
}

void Button::onEnable() {
    shownInFrame_ = engine().time().frameCount();
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : Color{1, 1, 1, 1};
}

void Button::describeState(StateWriter& out) const {
    out.flag("interactable", interactable);
    out.flag("pressed", pressed_);
    out.text("inputButton", inputButton);
    if (!secondInputButton.empty()) out.text("secondInputButton", secondInputButton);
    for (const Binding& bound : onClick) {
        StateWriter& binding = out.item("onClick");
        const GameObject* target = bound.target.get();
        binding.text("target", target ? target->name() : std::string("(gone)"));
        binding.text("operation", bound.operation);
        std::visit(
            [&](const auto& argument) {
                using A = std::decay_t<decltype(argument)>;
                if constexpr (std::is_same_v<A, bool>)
                    binding.flag("argument", argument);
                else if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float>)
                    binding.number("argument", argument);
                else if constexpr (std::is_same_v<A, std::string>)
                    binding.text("argument", argument);
                else if constexpr (std::is_same_v<A, Vector3>)
                    binding.numbers("argument", {argument.x, argument.y, argument.z});
            },
            bound.argument);
    }
}

}  // namespace kestrel
