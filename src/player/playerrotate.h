#pragma once
// Turns the player's body left and right from "Mouse X", slower while aiming. Only yaw: the
// camera rig looks up and down.

#include "platform/core/behaviour.h"

namespace kestrel {
class CameraLook;
}

class playerrotate : public kestrel::Behaviour {
public:
    float aimSens = 2;  // while "Aim" is held
    float normalSens = 6;
    float speed = 1;
    float smooth = 0.5f;

    void onFrame() override;

    static void describe(kestrel::Describe<playerrotate>& d);

private:
    float sensitivityX = 6;
    float rotationX = 0;                  // this frame's yaw step, degrees
    kestrel::CameraLook* look = nullptr;  // the rig below, found on the first frame
};
