#pragma once
// A camera rig that glides toward one of several preset views, on the physics step. Something
// else (a demo panel) picks the view by changing CameraViewNum.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

class CameraScript : public kestrel::Behaviour {
public:
    std::vector<kestrel::Ref<kestrel::GameObject>> CameraViews;
    int CameraViewNum = 0;
    float Speed = 1;        // position approach rate
    float RotateSpeed = 1;  // rotation approach rate

    void onPhysicsStep() override;

    static void describe(kestrel::Describe<CameraScript>& d);

private:
    kestrel::LogOnce warned_;
};
