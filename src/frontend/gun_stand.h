#pragma once
// The garage's turntable: turns its node (and the gun on it) about the vertical axis, so the
// player sees the gun from every side. It turns in real time, so a menu reached with the game's
// clock stopped still turns.

#include "platform/core/behaviour.h"

class GunStand : public kestrel::Behaviour {
public:
    float degreesPerSecond = 30;  // positive turns clockwise seen from above

    void onFrame() override;

    static void describe(kestrel::Describe<GunStand>& d) {
        d.field("degreesPerSecond", &GunStand::degreesPerSecond);
    }
};
