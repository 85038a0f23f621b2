#pragma once
// The grenade rig: on "throwstuff" it throws one grenade template from the rig's node, along
// its forward and a little up, as a velocity change so the throw is the same whatever the
// grenade weighs. The count of grenades carried is the inventory's: each throw spends one from the
// inventory of the player holding the rig (none is counted for a rig held by nobody).

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"

namespace kestrel {

class GrenadeThrower final : public Behaviour {
public:
    TemplateRef grenade{"Grenade"};
    float throwSpeed = 12;      // units per second given at release
    float upward = 0.25f;       // share of the throw aimed up, for an arc
    float releaseAhead = 0.8f;  // clear of the player's own capsule

    // The thrown grenade, or null when the template is missing.
    GameObject* throwstuff();

    static void describe(Describe<GrenadeThrower>& d);
};

}  // namespace kestrel
