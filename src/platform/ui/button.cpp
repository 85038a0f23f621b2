#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/input/input.h"

namespace kestrel {

void Button::click() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    invoke(onClick, engine().log());
}

void Button::onFrame() {
    if (!inputButton.empty() && engine().input().buttonDown(inputButton)) click();
}

}  // namespace kestrel
