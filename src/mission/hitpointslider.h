#pragma once
// The player's hit points as a slider, for the close-range attackers: they know only the slider
// they lower, not the player. What is taken off the slider between two frames reaches the player
// as damage (with its pain sound and flash); then the slider shows the hit points again, so
// regeneration and healing raise it. It is never drawn: the health bar shows the hit points.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"

class playercontroller;

class HitPointSlider : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::Slider> slider;
    kestrel::Ref<playercontroller> player;  // the object tagged "Player"'s when unset

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    static void describe(kestrel::Describe<HitPointSlider>& d);

private:
    // Puts the hit points on the slider and remembers what it shows.
    void show(playercontroller& watched, kestrel::Slider& bar);

    float shown_ = 0;
    bool showing_ = false;
};
