#pragma once
// An automatic launcher: each physics step it turns to look at its target, and at most once per
// Rate seconds it fires a physical projectile from its muzzle (the child named "Beryl") with a
// one-step push along the muzzle's axes plus random scatter. Because the turn follows the launch,
// a projectile leaves along the aim of the step before. No ammunition, no range limit.

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template_library.h"

class ProjectileShooterScript : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> Target;
    kestrel::TemplateRef Projectile;  // needs a rigid body and a ProjectileScript
    float ProjectileForce = 0;        // forward push of a launch, newtons for one physics step
    float Scatter = 0;                // half-width of the random push added on each axis
    float Rate = 1;                   // seconds between launches, at least
    float LastShotTime = 0;           // game time of the last launch
    kestrel::Ref<kestrel::GameObject> Beryl;  // the muzzle, found before the first frame

    void onStart() override;
    void onPhysicsStep() override;
    // How many it launched and when it last did, for the dump.
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<ProjectileShooterScript>& d);

private:
    void launch();
    kestrel::LogOnce warned_;
    int launched_ = 0;
};
