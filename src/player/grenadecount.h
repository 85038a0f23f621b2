#pragma once
// The HUD's grenade count: the text on this object shows how many grenades the player carries.

#include "platform/core/behaviour.h"

class weaponselector;

class GrenadeCount : public kestrel::Behaviour {
public:
    kestrel::Ref<weaponselector> inventory;

    void onLateFrame() override;

    static void describe(kestrel::Describe<GrenadeCount>& d);
};
