#pragma once
// Removes its object a fixed time after its first frame: explosions, muzzle effects and
// projectiles that never hit anything. The countdown is in game time, so it holds while the game
// is paused.

#include "platform/core/behaviour.h"

class AutoDestruct : public kestrel::Behaviour {
public:
    float lifeCycle = 3;  // seconds of game time

    void onStart() override;
    kestrel::Sequence SelfDestroy();

    static void describe(kestrel::Describe<AutoDestruct>& d);
};
