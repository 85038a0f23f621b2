#pragma once
// The weapon kit's ray-cast firing component: each bullet is a ray along this node's forward,
// spread by `inaccuracy`, that pushes what it hits, sends it "Damage", hands it to the hit
// receivers of what it struck (firearm_hits.h), and leaves the impact mark of the hit surface
// (blood on layer 16 or "Flesh", with a "hitvector" message).

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"
#include "platform/core/template_library.h"

namespace kestrel {

struct RaycastHit;

class RaycastFirer final : public Behaviour {
public:
    float force = 500;
    float damage = 50;
    float range = 100;
    int mask = -1;  // layers the bullets meet
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    // Impact marks by surface tag; each optional.
    TemplateRef untaggedImpact, concreteImpact, nodecalImpact, metalImpact, woodImpact, waterImpact,
        glassImpact, bloodImpact;

    // One bullet. Returns whether it hit something.
    bool fireBullet();
    // `projectilecount` bullets, the firearm's one shot.
    void fireShot();

    static void describe(Describe<RaycastFirer>& d);

private:
    void placeMark(const TemplateRef& mark, const RaycastHit& hit);
    const TemplateRef* markFor(const std::string& tag) const;
};

}  // namespace kestrel
