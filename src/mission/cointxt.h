#pragma once
// The gun shop's coin balance ("CoinCollected") on a screen. The first display ever enabled on a
// profile seeds the balance with 350 coins, so a new player can buy a first gun.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class cointxt : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Text> _CoinText;

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

    static void describe(kestrel::Describe<cointxt>& d);
};
