#pragma once
// A soldier that only stands and plays its idle animation.

#include "platform/animation/animation_clip.h"
#include "platform/core/behaviour.h"

class enemy : public kestrel::Behaviour {
public:
    kestrel::AnimationClipRef idle;

    void onStart() override;

    static void describe(kestrel::Describe<enemy>& d);
};
