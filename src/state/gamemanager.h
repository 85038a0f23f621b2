#pragma once
// The mission counters and flags every behaviour of a gameplay scene meets in. They are statics:
// one set per run, surviving scene loads. They sit with the run state, under every folder that
// counts into them (the soldiers' and vehicles' damage, the firearm, the mission's controller). The
// behaviour on the gameplay scene zeroes them as the scene starts: shots and bomb points at
// creation, the forbidden-hit flag when enabled, the kills before the first frame.

#include "platform/core/behaviour.h"

class RunState;

class GameManager : public kestrel::Behaviour {
public:
    static int EnemiesKill;        // kills counted in the current mission
    static int EnemiesToBeKilled;  // kills that complete the current mission
    static bool timer;             // the mission's countdown has reached zero
    static float _TimeValues;      // time limit of the current mission, seconds
    static bool PeopleKill;        // the player hit something that must not be hit
    static int HeadShots;          // head-shot kills in the current mission
    static int BodyShots;          // paying body hits in the current mission
    static int BoCount;            // bomb points reached in the current mission

    void onCreate() override;
    void onEnable() override;
    void onStart() override;

    static void describe(kestrel::Describe<GameManager>&) {}
    // The statics above, for the reset at application start and the dump (state/run_state.h).
    static void describeRunState(RunState& state);
};
