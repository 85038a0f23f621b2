#pragma once
// A fighter jet flying attack passes over the player. It always flies straight ahead at `speed`.
// Within `shootRange` (horizontally) it dives toward the player at 0.3 × speed degrees per second,
// pulls up at that rate once within 8 units or below height 10 (and harder below 10), and starts
// its two-missile salvo once per pass. Beyond `limitDistance`, once flying away from the player,
// it turns back toward the point above the player and jumps to the start line
// (x = fighter_Height1, y = fighter_Height) for the next pass. No hit points: what destroys it
// is whatever damage receiver its object carries.
//
// Three things keep it in the sky, whatever its speed and start height: a dive ends in time to
// pull out above height 5; out of range it levels out and flies back to its start height; and a
// turn-back keeps only the heading of its look, so every pass starts level.

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

class F16Behaviour : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Transform> playerPos;
    float speed = 10;  // units per second; also scales the dive and climb rates
    kestrel::Ref<kestrel::Transform> MissileLanuchPos;  // pointed at the player before launches
    kestrel::TemplateRef bullet_MiniRocket;
    float limitDistance = 110;  // a pass ends beyond this horizontal distance
    float shootRange = 50;      // the jet attacks within this horizontal distance
    float fighter_Height = 5;   // y of the start line, and of the aim point when turning back
    float fighter_Height1 = 5;  // x of the start line
    bool shootRangeReachedFlag = false;
    bool raiseUpFlag = false;  // latched once the jet pulls up in this attack
    bool shootFlag = false;    // this pass's salvo has started
    float timeCounter = 0;     // zeroed while in range; nothing reads it

    void onStart() override;
    void onFrame() override;
    void CheckDistance();
    kestrel::Sequence LaunchMissile();
    void describeState(kestrel::StateWriter& out) const override;

    int missilesFired() const { return missilesFired_; }
    int passes() const { return passes_; }

    static void describe(kestrel::Describe<F16Behaviour>& d);

private:
    bool setUpIsComplete();
    kestrel::Vector3 levelWithJet(float y) const;
    void placeOnStartLine();
    void pitch(float rate, float deltaTime);
    float lowestPointOfPullOut(float noseDown) const;
    void returnToStartHeight(float deltaTime);
    void aimLauncher();
    void fireMissile();

    bool idle_ = false;
    int missilesFired_ = 0;
    int passes_ = 0;  // turn-backs so far
};
