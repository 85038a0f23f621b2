#pragma once
// The player's fire as the NPC brains hear it. The kit knows nothing of the game's player: a
// component on the player object implements NpcPlayerFire, and a brain within `hearingRange` of
// the player asks it whether the player is firing; if so the brain turns on the player even when
// it cannot see it.

class NpcPlayerFire {
public:
    virtual ~NpcPlayerFire() = default;
    virtual bool playerIsFiring() const = 0;
};
