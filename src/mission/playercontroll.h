#pragma once
// The controller of a running mission, one per gameplay scene. Each frame it shows the kill
// counter, decides completion (every required kill, and both bomb points in the bomb mission) or
// the bomb failure, and opens the continue offer when the player is nearly dead, has hit a
// forbidden target or has run out of time. On completion the mission's map celebrates, then the
// completion panel shows the mission's figures and opens the next mission of the grid. It owns
// the pause and result panels, whose buttons send it their names (OnButtonClick), and the two
// rewarded videos of a mission (a doubled reward, extra health), paid when the ad manager reports
// a watched video.
//
// The frame steps keep running in every state (paused, celebrating, completed, failed): the
// completion test holds for as long as the kills equal the target, and the armed continue offer
// reopens for as long as its condition holds. Only "Restart" disarms it.

#include <string>
#include <vector>

#include "ads/ad_reward_payee.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "player/continue_offer.h"

class RunState;
class playercontroller;

class PlayerControll : public kestrel::Behaviour, public ContinueOffer, public AdRewardPayee {
public:
    kestrel::Ref<kestrel::GameObject> PausePenal;
    kestrel::Ref<kestrel::GameObject> FailPenal;
    kestrel::Ref<kestrel::GameObject> Completepenal;
    kestrel::Ref<kestrel::GameObject> Gamecontrols;      // the on-screen game controls
    kestrel::Ref<kestrel::GameObject> IngameControls;    // the second group of mission controls
    kestrel::Ref<kestrel::GameObject> LoadingPenal;      // shown as a scene load starts
    kestrel::Ref<kestrel::GameObject> ExtraHealthPenal;  // the continue offer: health for a video
    // The celebrations: 0 the industrial map's, 1 the jungle's, 2 the snow's.
    std::vector<kestrel::Ref<kestrel::GameObject>> DanceObjects;
    kestrel::Ref<kestrel::GameObject> levelCompleteText;  // banner during the celebration
    kestrel::Ref<kestrel::GameObject> SkipButton;         // ends the celebration (GameFinish)
    kestrel::Ref<kestrel::Text> _CompleteEarnCoin, _CompleteBodyShots, _CompleteHeadShot;
    kestrel::Ref<kestrel::Text> _FailEarnCoin, _FailBodyShots, _FailHeadShot;
    kestrel::Ref<kestrel::Text> _FailReasionText;
    float healthToAdd = 800;  // hit points the extra-health video gives back
    kestrel::Ref<kestrel::Text> EnemyCountText;

    // Searches the loaded scenes for the active PlayerControll on every read; none outside a
    // gameplay scene.
    static PlayerControll* Instance();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // The celebrations, scheduled 2 s after the kill target is met: show that map's celebration
    // object and put the game controls away.
    void Jungle();
    void Snow();
    void Industrial();
    // Scheduled 7 s after the kill target is met: shows the skip control.
    void SkipDance();
    // Ends the celebration: the completion panel with the mission's figures, the next mission open.
    void GameFinish();
    // Opens the next mission of the grid when this one is the furthest reached in first person.
    void NextSceen();
    // The player declined the continue offer: the failure panel, the game stopped.
    void Levelfailed();
    // The pause and result panels' buttons, by exact name: "Pause", "Home", "Restart", "Next",
    // "Resume", "Exit". Any other name does nothing.
    void OnButtonClick(std::string ClickName);
    // Brings the controls back and the game's time with them.
    void ClickBtnDisplay();
    // Called by the player controller every frame while the player has 10 hit points or less:
    // shows the continue offer, leaving the time scale as it is.
    void XHealthReward() override;
    // Asks for the rewarded video that doubles the mission's reward.
    void XReward();
    // A doubled-reward video was watched: 800 coins, and the completion panel again.
    void RewardXReward();
    // Asks for the rewarded video that gives the player health back.
    void XHealth();
    // An extra-health video was watched: the player healed by healthToAdd, the game going again.
    void RewardXHealth();
    // "XReward": RewardXReward; "HealthIncrease": RewardXHealth.
    bool payAdReward(const std::string& type) override;

    static void describe(kestrel::Describe<PlayerControll>& d);
    // The cache behind Instance, for the reset at application start (state/run_state.h).
    static void describeRunState(RunState& state);

private:
    void updateKillCounter();
    void testCompletion();
    void testContinueOffer();
    void celebrate(size_t danceObject);
    void hideControls();
    // The mission's coins, body shots and head shots into one panel's three texts.
    void fillFigures(kestrel::Text* coins, kestrel::Text* bodyShots, kestrel::Text* headShots);
    void lockCursor();
    void backToMenu(int nextLevelPlay);
    void reloadScene();
    static void show(const kestrel::Ref<kestrel::GameObject>& object, bool shown);
    void setTimeScale(float scale);

    kestrel::Ref<playercontroller> _playercontroller;
    bool FailLevel = true;  // the continue offer is armed; only "Restart" clears it
    static PlayerControll* instance;
};
