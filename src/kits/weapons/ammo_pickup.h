#pragma once
// An ammunition box: when the object tagged "Player" walks into its trigger, the reserve of its
// inventory's `weapon` (or, at -1, the weapon in hand) grows by `amount`, it gains `grenades`
// grenades, and the box goes.

#include "platform/core/behaviour.h"

namespace kestrel {

class AmmoPickup final : public Behaviour {
public:
    int amount = 60;
    int weapon = -1;   // weapon index; -1: the current weapon
    int grenades = 2;  // grenades in the box as well

    void onTriggerEnter(Collider& other) override;
    void PickUpItem();

    static void describe(Describe<AmmoPickup>& d);

private:
    Ref<GameObject> picker_;
};

}  // namespace kestrel
