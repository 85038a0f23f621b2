/*
 * Walks a character controller from input: each frame it turns the object, builds a level walk
 * from the stick, updates the fall speed and sends both as one move. Without a controller on the
 * same object it warns once and does nothing else.
 */
#include "kits/movers/input_walker.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"

namespace kestrel {

void InputWalker::describe(Describe<InputWalker>& d) {
    d.field("speed", &InputWalker::speed)
        .field("gravity", &InputWalker::gravity)
        .field("turnSpeed", &InputWalker::turnSpeed);
}

void InputWalker::onFrame() {
    auto* mover = gameObject().getComponent<CharacterController>();
    if (!mover) {
        if (!warned_)
            engine().log().warning("InputWalker on \"" + gameObject().name() +
                                   "\" has no CharacterController; it stays where it is");
        warned_ = true;
        return;
    }
    const float dt = engine().time().deltaTime();
    Input& input = engine().input();
    // Turned first, so the walk below already uses the new facing.
    if (turnSpeed != 0) transform().rotate({0, 1, 0}, input.axis("Mouse X") * turnSpeed * dt);
    // The stick's two axes, never more than full speed together.
    Vector3 walk = transform().right() * input.axis("Horizontal") +
                   transform().forward() * input.axis("Vertical");
    // Flattened before the length is measured. Both axes at 1 on a level object give 1.41, cut
    // back to 1, while a half-pushed stick keeps its slower pace.
    walk.y = 0;
    if (float length = glm::length(walk); length > 1) walk /= length;
    // Landing clears the fall speed; in the air it grows to at most 50, reached after 2.5 seconds
    // at gravity 20.
    fallSpeed_ = mover->isGrounded() ? 0 : std::min(fallSpeed_ + gravity * dt, 50.0f);
    mover->move((walk * speed + Vector3(0, -fallSpeed_ - (mover->isGrounded() ? 1.0f : 0.0f), 0)) *
                dt);
}

}  // namespace kestrel
