#pragma once
// Placed in a scene: each time the scene starts, one mission-screen interstitial (sequence 1) and
// the rectangle banner.

#include "platform/core/behaviour.h"

class EnableAds : public kestrel::Behaviour {
public:
    void onStart() override;
    static void describe(kestrel::Describe<EnableAds>&) {}
};
