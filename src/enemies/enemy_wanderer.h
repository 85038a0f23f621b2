#pragma once
// `Enemy`: a soldier that wanders. Every 1 to 10 seconds it draws a new destination in a square
// around the world's origin and decides whether to run there or stand; it turns toward the
// destination either way, and falls under its own simple gravity, which it never resets on
// landing (the last fall speed stays as a downward push that keeps it on slopes).
//
// (This file is not enemy.h: that one holds the idle `enemy`, and two names that differ only in
// case would clash on file systems that ignore case.)

#include <string>

#include "platform/animation/clip_player.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/physics/character_controller.h"

class Enemy : public kestrel::Behaviour {
public:
    float GravityMult = 1;
    float Slip =
        10;  // how fast the running direction follows the target's (lerp factor per second)
    float fallvelocity = 0;  // before the Speed factor
    kestrel::Vector3 moveDirection{0, 0, 0};
    kestrel::Ref<kestrel::ClipPlayer> AnimationObject;  // the own player when unset
    float Speed = 3;            // applies to the whole move, the fall included
    float PatolDistance = 200;  // half-width of the square of destinations, around the origin
    float AiDelayMax = 10;      // seconds between decisions, at most
    float AiDelayMin = 1;       // and at least
    kestrel::Vector3 targetPosition{0, 0, 0};
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;        // 0: run to the destination; 1: stand
    float timethink = 0;  // seconds to the next decision
    kestrel::Ref<kestrel::CharacterController> characterController;
    float DistanceToGround = 0.1f;  // extra length of the ground probe
    bool isGrounded = false;

    void onStart() override;
    void onFrame() override;
    bool GroundChecking();
    // The decision it runs on, for the dump.
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<Enemy>& d);

private:
    kestrel::LogOnce warnedNoMover_;
};
