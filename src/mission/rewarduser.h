#pragma once
// A one-time gift of 400 garage coins ("coins") each time its object starts, including each
// reload of its scene.

#include "platform/core/behaviour.h"

class RewardUser : public kestrel::Behaviour {
public:
    void onStart() override;

    static void describe(kestrel::Describe<RewardUser>&) {}
};
