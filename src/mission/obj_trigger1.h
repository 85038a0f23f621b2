#pragma once
// A bomb point (or check point): the player stepping into its trigger defuses it. It shows the
// point's picture if it has one, hides the point's marker, puts the check-point group away,
// removes itself and counts one more bomb point reached.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

class obj_trigger1 : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> check_points;
    kestrel::Ref<kestrel::GameObject> nextCP;
    kestrel::Ref<kestrel::GameObject> hud;  // the point's marker on the HUD
    kestrel::Ref<kestrel::GameObject> tpx;
    kestrel::Ref<kestrel::GameObject> bgImage;  // may be none

    void onTriggerEnter(kestrel::Collider& other) override;
    // Bound in the scene.
    void hide_tpx();
    static void describe(kestrel::Describe<obj_trigger1>& d);
};
