#pragma once
// Sits on each physical projectile: the signed hit-point change the player's contact handling
// applies (negative hurts, positive heals), who launched it, and the explosion it leaves where it
// hits. On its first contact with anything it explodes and removes itself; the removal waits for
// the end of the frame, so the other side's contact hook can still read Damage.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"

class ProjectileScript : public kestrel::Behaviour {
public:
    float Damage = 0;
    kestrel::Ref<kestrel::GameObject> Owner;  // set at launch
    kestrel::TemplateRef Explosion;

    void onContact(const kestrel::Contact& contact) override;
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<ProjectileScript>& d);
};
