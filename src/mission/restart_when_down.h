#pragma once
// A range's stand-in for the mission's failure: once the player is down (0 hit points or
// fewer), the down line shows "you are down" and the scene loads again `delay` seconds of game
// time later, so a beaten player starts the range afresh.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class playercontroller;

class RestartWhenDown : public kestrel::Behaviour {
public:
    kestrel::Ref<playercontroller> player;  // the scene's player when unset
    kestrel::Ref<kestrel::Text> downText;   // the HUD line that tells the player
    float delay = 3;                        // seconds from going down to the reload

    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<RestartWhenDown>& d);

private:
    kestrel::Sequence restartLater();
    void reloadScene();

    bool down_ = false;
};
