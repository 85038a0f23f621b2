#pragma once
// The one advertising component of the process, reached through `AdManager::Instance()`. So far
// it is the seam the screens call through: the singleton (kept across scene loads) and the
// requests the mission controller makes (an ad sequence by number, the rectangle banner). What a
// request shows (the networks, the sequence table, the rewarded video and its payout) comes with
// the ad networks; until then no shipped scene holds a manager, `Instance()` reads none, and
// every caller skips only its ad step.
//
// The requests are virtual so a test can stand a listening manager in for the networks.

#include "platform/core/behaviour.h"

class RunState;

class AdManager : public kestrel::Behaviour {
public:
    // The manager of the process: the one that claimed the singleton at creation, else the first
    // active manager of the loaded scenes (which then claims it). None when no scene holds one.
    static AdManager* Instance();

    // Shows one ad of sequence `sequenceId`: 0 menu screens, 1 mission screens, 2 the rewarded
    // video that pays the reward named by the profile key "RewardType".
    virtual void ShowSequence(int sequenceId);
    // The medium-rectangle banner of the pause panel.
    virtual void ShowAdmobBannerRectangle();
    virtual void HideAdmobBannerRectangle();
    // The banner of the menu and loading screens.
    virtual void ShowBanner();

    void onCreate() override;
    void onDestroy() override;

    static void describe(kestrel::Describe<AdManager>& d);
    // The singleton, for the reset at application start (state/run_state.h).
    static void describeRunState(RunState& state);

private:
    // Becomes the singleton and survives scene loads with its object.
    void claim();

    static AdManager* _instance;
};
