#pragma once
// A capsule mover walked by the input layer's movement axes ("Horizontal" strafes, "Vertical"
// walks), in its own facing, under gravity: the stand-in person of test scenes and sandboxes,
// driven by the keyboard, the touch stick or a scripted timeline alike.

#include "platform/core/behaviour.h"

namespace kestrel {

class InputWalker final : public Behaviour {
public:
    float speed = 4;      // units per second at full stick
    float gravity = 20;   // units per second squared while not grounded
    float turnSpeed = 0;  // degrees per second at full "Mouse X"; 0 keeps the facing

    void onFrame() override;

    static void describe(Describe<InputWalker>& d);

private:
    float fallSpeed_ = 0;
    bool warned_ = false;
};

}  // namespace kestrel
