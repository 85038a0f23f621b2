#pragma once
// An attack helicopter on a loop of waypoints at a constant height. It flies the tank's pattern
// (WaypointRaider) with a burst of seven rockets, the last 1.2 s after the first, and finds the
// player by its tag before the first frame, so scenes need not name it.

#include "enemies/waypoint_raider.h"

class HeliBehaviour : public WaypointRaider {
public:
    static constexpr int kBurst = 7;

    void onStart() override;
    kestrel::Sequence ShootBehaviour() override { return fireBurst(kBurst); }

    static void describe(kestrel::Describe<HeliBehaviour>& d);
};
