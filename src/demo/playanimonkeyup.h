#pragma once
// A projectile preview: releasing Space shows the projectile, and it hides again once its
// particle effect has burnt out (no particles left and no longer emitting).

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

class PlayAnimOnKeyUp : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> mainProjectile;
    kestrel::Ref<kestrel::ParticleSystem> mainParticleSystem;

    void onFrame() override;

    static void describe(kestrel::Describe<PlayAnimOnKeyUp>& d) {
        d.field("mainProjectile", &PlayAnimOnKeyUp::mainProjectile)
            .field("mainParticleSystem", &PlayAnimOnKeyUp::mainParticleSystem);
    }
};
