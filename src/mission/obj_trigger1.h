#pragma once
// A bomb (or check) point: when the player's body enters its trigger, the point's background
// image shows, its objective marker hides, the check-point group goes away, the point destroys
// itself and one more bomb point counts as reached. Other bodies (an enemy walking through)
// change nothing. Each point counts once per mission start.

#include "kits/markers/objective_marker.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class obj_trigger1 : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> check_points;  // the check-point marker group
    kestrel::Ref<kestrel::GameObject> nextCP;
    kestrel::Ref<kestrel::ObjectiveMarker> hud;  // this point's marker on the HUD
    kestrel::Ref<kestrel::GameObject> tpx;
    kestrel::Ref<kestrel::GameObject> bgImage;  // may be none

    void onTriggerEnter(kestrel::Collider& other) override;
    // Bound in the scene: hides `tpx` when it is set.
    void hide_tpx();

    static void describe(kestrel::Describe<obj_trigger1>& d);

private:
    bool reached_ = false;  // several colliders of one body may enter in one step
};
