#pragma once
// What a recorded run checks itself against, frame by frame: a digest of the world's state in a
// few named parts, so a replay that drifts stops at the first frame that differs and says which
// part drifted, instead of running on into a different game.
//
// The platform digests what it owns (where every body, character and agent stands, the clock
// and its scale); the game adds what only it knows (hit points, and where its damageable things
// stand, and its run values) through GameHooks::digestState.

#include "platform/core/state_hash.h"

namespace kestrel {

// The parts of one frame's digest. Two frames are the same state when every part is equal.
struct StateDigest {
    StateHash positions;  // where bodies, characters, agents and damageable things stand
    StateHash hitPoints;  // what every damageable thing has left
    StateHash runState;   // the game's run values: counters, flags, the mission in progress
    double gameTime = 0;  // seconds of scaled game time
    float timeScale = 1;  // the clock's scale (0 in a pause)
};

}  // namespace kestrel
