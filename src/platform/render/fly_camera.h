#pragma once
// A free-flying view for looking around a scene: WASD (the "Horizontal" and "Vertical" axes)
// moves along the view, E and Q ("UpDown") up and down, Fire3 (shift) goes faster; holding Fire2
// (the right mouse button) turns it with the mouse. Pitch stops short of straight up or down.

#include "platform/core/behaviour.h"

namespace kestrel {

class FlyCamera final : public Behaviour {
public:
    float speed = 6;          // [Limits: >= 0] units per second
    float fastFactor = 4;     // [Limits: >= 1] while Fire3 is held
    float lookSpeed = 0.15f;  // [Limits: >= 0] degrees per unit of mouse motion

    static void describe(Describe<FlyCamera>& d);

protected:
    void onStart() override;
    void onFrame() override;

private:
    float yaw_ = 0, pitch_ = 0;
};

}  // namespace kestrel
