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
    if (inputButton.empty() || !engine().input().buttonDown(inputButton)) return;
    if (const UiSystem* ui = engine().findSubsystem<UiSystem>(); ui && ui->screenCovered()) return;
    click();
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : Color{1, 1, 1, 1};
}

void Button::describeState(StateWriter& out) const {
    out.flag("interactable", interactable);
    out.flag("pressed", pressed_);
    out.text("inputButton", inputButton);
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
