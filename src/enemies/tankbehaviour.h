#pragma once
// A tank on a patrol loop: after each waypoint it turns to the player, drives at it and fires a
// volley of three missiles (0.2 s apart) once within 40 units, then patrols on toward the next
// waypoint. It has no hit points: what destroys it is whatever damage receiver its object carries.

#include "enemies/waypoint_raider.h"

class TankBehaviour : public WaypointRaider {
public:
    static constexpr int kVolley = 3;

    kestrel::Sequence ShootBehaviour() override { return fireBurst(kVolley); }

    static void describe(kestrel::Describe<TankBehaviour>& d);
};
