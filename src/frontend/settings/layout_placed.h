#pragma once
// A HUD widget that sits where the player's layout puts the control of its name (the mission
// HUD's pause button): its rectangle is centred on the place, within its parent (the safe area),
// and sized by the place's radius. The layout editor moves it like the touch controls.

#include <string>

#include "platform/core/behaviour.h"

class LayoutPlaced : public kestrel::Behaviour {
public:
    std::string control = "Pause";

    void onLateFrame() override;

    static void describe(kestrel::Describe<LayoutPlaced>& d) {
        d.field("control", &LayoutPlaced::control);
    }
};
