#pragma once
// Rides on a thrown grenade: `fuse` seconds of game time after it starts (so a paused game holds
// it) it explodes, hitting every object with a collider within `radius` with `damage` that falls
// off linearly to nothing at the edge, leaves the `blast` effect and goes.

#include "kits/weapons/firearm_hits.h"
#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

namespace kestrel {

class GrenadeFuse final : public Behaviour {
public:
    float fuse = 2.5f;
    float radius = 5;
    float damage = 150;  // at the centre
    int mask = -1;       // layers the blast reaches
    TemplateRef blast{"GrenadeBlast"};

    void onStart() override;
    void explode();
    // The same blast dealt as `kind`: a rocket's warhead is the firearm's, not a thrown grenade.
    void explodeAs(PhysicalHitKind kind);

    static void describe(Describe<GrenadeFuse>& d);
};

}  // namespace kestrel
