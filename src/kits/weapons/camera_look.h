#pragma once
// The weapon kit's camera rig: the vertical look from "Mouse Y", held between two pitch limits.
// The body turns left and right on its own; the recoil kick sits on a child node.

#include "platform/core/behaviour.h"

namespace kestrel {

class CameraLook final : public Behaviour {
public:
    float sensitivityY = 3;
    float minimumY = -60;  // degrees, down
    float maximumY = 60;   // degrees, up
    // The player's look speed on top of the rig's (sign included, negative looks inverted):
    // while not aiming and while "Aim" is held.
    float hipFactor = 1;
    float aimedFactor = 1;
    float pitch() const { return pitch_; }

    void onFrame() override;

    static void describe(Describe<CameraLook>& d);

private:
    float pitch_ = 0;  // degrees up
};

}  // namespace kestrel
