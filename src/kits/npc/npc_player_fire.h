#pragma once
// The player's fire control as the NPC brains hear it. The weapon buttons' bridge
// (FPSWeaponInputController) is to copy its isFirePressed here whenever it changes, and the
// stand-in player sets it while it fires; a brain within hearing range of the player then turns on
// the player even when it cannot see it. A static, like the flag it mirrors: one per run.

class RunState;

struct NpcPlayerFire {
    static bool isFirePressed;
    static void describeRunState(RunState& state);
};
