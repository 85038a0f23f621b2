#pragma once
// Rides on an explosion template: on the explosion's first frame it sends "Damage" to the player
// (the object tagged "Player") when the player stands within `radius`. Rockets, shells and
// missiles deal no damage themselves; their explosions do, through this. The blast is the
// vehicles' doing (DamageDealer::Vehicle) unless its `owner`, the launcher of what exploded,
// is the player.

#include "enemies/damage_dealer.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class BlastDamage : public kestrel::Behaviour {
public:
    float radius = 4;   // units from the explosion's centre to the player's position
    float damage = 10;  // sent as the "Damage" argument
    kestrel::Ref<kestrel::GameObject> owner;  // set by what exploded, when it knows its launcher

    DamageDealer dealer() const;

    void onStart() override;

    static void describe(kestrel::Describe<BlastDamage>& d);
};
