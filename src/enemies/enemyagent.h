#pragma once
// A chaser: each frame it sends its navigation agent to its goal and plays its run animation.
// The level scripts switch it (and its agent) on when the player comes near.

#include "platform/animation/animation_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

class enemyagent : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Transform> goal;
    kestrel::AnimationClipRef run;

    void onFrame() override;

    static void describe(kestrel::Describe<enemyagent>& d);
};
