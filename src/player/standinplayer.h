#pragma once
// A stand-in for the player until the player controller arrives: a capsule that walks by the
// "Horizontal" and "Vertical" axes, turns by "Mouse X", takes hits through its Damage operation
// (what the NPCs' shots and every "Damage" message call) and, while "Fire1" is held, fires the
// firearm's ray at `weaponDamage` through the same rules the firearm will use (damage_sources.h).
// With `autoAim` it turns to the nearest living soldier or "Plane" target in sight before each
// shot, so a scripted run hits something. It tells the NPCs when its fire control is held
// (NpcPlayerFire). `inputTimeline` names a scripted-input file under content/ that it plays
// from its creation, so a scene can carry its own player.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {
class CharacterController;
}

class StandInPlayer : public kestrel::Behaviour {
public:
    float hitpoints = 1000;
    float moveSpeed = 4;  // units per second
    float turnRate = 3;   // degrees per unit of "Mouse X"
    float weaponDamage = 50;
    float fireRate = 4;  // shots per second
    float range = 60;
    float eyeHeight = 1.6f;
    bool autoAim = true;
    std::string inputTimeline;  // e.g. "input/firing_range.json"; empty: none

    void Damage(float damage);
    int shotsFired() const { return shots_; }
    float damageTaken() const { return damageTaken_; }

    void onCreate() override;
    void onFrame() override;
    void onDisable() override;
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<StandInPlayer>& d);

private:
    void walk(float deltaTime);
    void fire();
    // Turns to the nearest target in sight; false (and no turn) when there is none.
    bool aimAtNearest(kestrel::Vector3& direction);
    float nextShot_ = 0;
    float fall_ = 0;
    int shots_ = 0;
    float damageTaken_ = 0;
};
