#pragma once
// The melee rig: on "melee" a short, thick cast along the rig's forward (the rig sits on the
// camera, so this is where the player looks) strikes the first thing it meets within `range`.
// The player's own capsule, which the cast starts inside, is never struck.

#include "platform/core/behaviour.h"

namespace kestrel {

class MeleeStrike final : public Behaviour {
public:
    float range = 1.5f;
    float radius = 0.4f;
    float damage = 100;
    int mask = -1;  // layers the blade meets

    // Returns whether something was struck.
    bool melee();

    static void describe(Describe<MeleeStrike>& d);
};

}  // namespace kestrel
