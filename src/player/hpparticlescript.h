#pragma once
// The fade of one hit-point popup: each physics step its label loses the same fraction of its
// remaining opacity, and the popup destroys itself once it is nearly transparent.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class HPParticleScript : public kestrel::Behaviour {
public:
    float Alpha = 1;
    float FadeSpeed = 1;  // fraction of the opacity removed per second (per step: × step time)

    void onStart() override;
    void onPhysicsStep() override;

    static void describe(kestrel::Describe<HPParticleScript>& d);

private:
    kestrel::Ref<kestrel::GameObject> HPLabel;
};
