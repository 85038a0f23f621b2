#pragma once
// The soldiers' animation calls: "play the animation named after this clip" on the soldier's
// clip player, which sits on the soldier or on its model below it.

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "platform/core/game_object.h"

// The soldier's clip player: its own, else the first one of its model's objects; null if none.
inline kestrel::ClipPlayer* clipPlayerOf(kestrel::GameObject& soldier) {
    return soldier.getComponentInChildren<kestrel::ClipPlayer>();
}

// Plays the clip by name on the soldier's player; an unset clip or a soldier without a player
// skips the play.
inline void playNamedClip(kestrel::GameObject& soldier, const kestrel::AnimationClipRef& clip) {
    kestrel::ClipPlayer* player = clipPlayerOf(soldier);
    if (player && clip) player->play(clip->name());
}
