#pragma once
// The running mission's offer to continue, as the player sees it. The player knows no mission: the
// mission's controller implements ContinueOffer, and the player controller finds the active one
// in the loaded scenes each frame it needs it (there is none outside a mission).

class ContinueOffer {
public:
    virtual ~ContinueOffer() = default;
    // Called by the player controller every frame while the player has 10 hit points or less:
    // shows the offer, leaving the time scale as it is.
    virtual void XHealthReward() = 0;
};
