#pragma once
// Prepares the mission chosen in the menu inside the gameplay scene, which holds the objects of
// all 48 missions at once: from per-mission tables set in the scene it fixes the kill target and
// the time limit, shows the description, puts the player on the mission's start point, applies
// the sound setting and the fog; StartMission (bound to the briefing's start control) wakes the
// mission's enemy group and shows the first-mission tutorial or the gun warning.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class GameplayScript : public kestrel::Behaviour {
public:
    // Per-mission tables, indexed by the 0-based mission index; one entry per mission 0..47.
    std::vector<kestrel::Ref<kestrel::Transform>> playerPositions;  // start point of the player
    kestrel::Ref<kestrel::GameObject> PLayer;
    std::vector<kestrel::Ref<kestrel::GameObject>> Enemies;  // inactive until the mission starts
    std::vector<int> LevelEnemies;                           // kills that complete the mission
    std::vector<std::string> CurLevelDesc;
    kestrel::Ref<kestrel::Text> curlvlText;
    kestrel::Ref<kestrel::Text> WarningText;
    kestrel::Ref<kestrel::GameObject> WarningBox;
    kestrel::Ref<kestrel::GameObject> levelTutorial;  // may be none
    std::vector<float> TmerValue;                     // time limit, seconds

    void onCreate() override;
    void StartMission();
    // Clears the warning box 10 s of game time later (held while the game is paused).
    void ResetText();
    void ResetDone();

    static void describe(kestrel::Describe<GameplayScript>& d);

private:
    // Whether mission n plays in fog: every third mission, 2, 5, 8 ... 47.
    static bool foggy(int n);
    // The first fault of mission n's entries that would leave it unwinnable or stuck (no kill
    // target, a negative time, no group, no start point, a group with no enemies or fewer than
    // the kill target); empty when it can be played.
    std::string rowFault(int n) const;
    void movePlayerTo(int n);

    int LevelNo = 0;
    bool playable_ = true;  // false: StartMission leaves the mission's group asleep
};
