#pragma once
// Puts the on-screen game controls (the stick and the fire, aim and jump buttons of a phone)
// away while its object is shown: a menu has no game to play, and its own buttons take the
// fingers. When it is hidden or its scene goes, the controls come back.

#include "platform/core/behaviour.h"

namespace kestrel {

class HideOnScreenControls final : public Behaviour {
public:
    static void describe(Describe<HideOnScreenControls>&) {}

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace kestrel
