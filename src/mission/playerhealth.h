#pragma once
// The player's health bar: the image's fill is the hit points over 1000, whatever the player's
// maximum, so a player with 100 hit points shows a bar a tenth full.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

class playercontroller;

class PlayerHealth : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Image> HealthImage;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<PlayerHealth>& d);

private:
    kestrel::Ref<playercontroller> _playercontroller;
};
