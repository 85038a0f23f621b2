#pragma once
// A plain damageable target (the "Plane" targets): hit points, a wreck made in its place, and a
// kill counted once however many hits land in its last frame. Its hits and its kill are scored
// for the dealer of the hit (damage_dealer.h).

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

class EnemyDamage : public kestrel::Behaviour {
public:
    float hitpoints = 50;
    kestrel::TemplateRef deadbody;
    int abAds = 0;  // 1 from the first frame on; 2 once the kill is counted

    // A damage that is not a finite number is refused with one log line.
    void ApplyDamage(float damage);

    void onStart() override;

    static void describe(kestrel::Describe<EnemyDamage>& d);
};
