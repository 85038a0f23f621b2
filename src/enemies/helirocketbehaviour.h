#pragma once
// The helicopter's (and the tank's) rocket: flies straight along its facing at 100 units per
// second and looks one frame's flight ahead with a ray (from where it was before the frame's move,
// so nothing between two frames is missed). It explodes on the player (gone at once) or on
// terrain (gone 0.2 s later, still flying meanwhile), whichever the ray meets first; anything
// else it flies through. It deals no damage itself: the explosion template carries whatever hurts.

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

class HeliRocketBehaviour : public kestrel::Behaviour {
public:
    static constexpr float kSpeed = 100;              // units per second
    static constexpr float kPausedLookAhead = 0.01f;  // ray length on a frame of time 0
    static constexpr float kTerrainLinger = 0.2f;     // seconds between a terrain hit and removal

    bool bflag = false;  // has hit: no further hit tests
    float damage = 10;   // nominal; copied to damageAmt each frame and applied to nothing
    float damageAmt = 0;
    kestrel::TemplateRef explosionParticle;  // created at the hit point; none: no explosion

    void onFrame() override;
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<HeliRocketBehaviour>& d);

private:
    void explodeAt(kestrel::Vector3 point);
};
