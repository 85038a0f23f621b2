#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"
#include "platform/input/input.h"

namespace kestrel {

void Button::click() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    GameObject* receiver = target.get();
    if (!receiver) {
        engine().log().error("button \"" + gameObject().name() + "\" has no target for \"" +
                             operation + "\"");
        return;
    }
    sendMessage(*receiver, operation, {}, Receiver::Required);
}

void Button::onFrame() {
    if (!inputButton.empty() && engine().input().buttonDown(inputButton)) click();
}

}  // namespace kestrel
