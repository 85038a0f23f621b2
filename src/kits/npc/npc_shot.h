#pragma once
// What an NPC's shot hands to what it hits. The NPC kit knows nothing of the game's damage
// classes: a component that wants to take NPC shots implements NpcShotReceiver, and the attack
// component finds it on the hit object (or the nearest parent that has one).

#include "platform/core/math_types.h"

namespace kestrel {
class Transform;
}

struct NpcShot {
    float damage = 0;
    kestrel::Vector3 direction{0, 0, 0};        // where the shot travelled, unit length
    kestrel::Vector3 shooterPosition{0, 0, 0};  // the shooting NPC's position
    kestrel::Transform* shooter = nullptr;      // the shooting NPC's node
};

class NpcShotReceiver {
public:
    virtual ~NpcShotReceiver() = default;
    virtual void takeNpcShot(const NpcShot& shot) = 0;
    // False while a shot would change nothing (a dead soldier's part): the shot stops there.
    virtual bool takesNpcShots() const { return true; }
};
