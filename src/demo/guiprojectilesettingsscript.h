#pragma once
// The projectile launcher's tuning panel, at the top right under the camera switcher: the rate
// of fire (moving the slider right fires faster) and the hit-point change each projectile
// carries (negative hurts, positive heals), which the projectile template takes as a whole
// number, halves going to the even one.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/template_library.h"

class GUIProjectileSettingsScript : public kestrel::Behaviour {
public:
    kestrel::TemplateRef Projectile;  // the launched template, carrying a ProjectileScript
    float Damage = -1;
    kestrel::Ref<kestrel::GameObject> ProjectileShooter;  // carries the ProjectileShooterScript
    float Rate = 0.25f;                                   // seconds between shots

    void onGui() override;

    // To the nearest whole number, halves to the even one: 2.5 gives 2, 3.5 gives 4.
    static float roundHalfToEven(float value);

    static void describe(kestrel::Describe<GUIProjectileSettingsScript>& d);

private:
    bool warned_ = false;
};
