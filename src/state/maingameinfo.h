#pragma once
// Run values shared by the firearm and the tenth mission of the ten-mission panel.

namespace GlobalInfo {

class MainGameInfo {
public:
    // In the mission with "Levelnumber" 9, the player fired while exactly 5 enemies were down.
    // Only a restart clears it.
    static bool isFired;
};

}  // namespace GlobalInfo
