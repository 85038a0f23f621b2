#pragma once
// The mission's countdown on the HUD. It starts from the mission's time limit and counts game
// time down, so it stands still while the game is paused; from the first frame that begins at
// zero or below it raises the time-up flag, which opens the continue offer. It goes on past zero,
// showing negative times.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class timer : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Text> timerLabel;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<timer>& d);

private:
    float minutes = 0;
    float seconds = 0;
    float time = 0;  // remaining seconds
};
