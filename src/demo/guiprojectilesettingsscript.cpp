/*
 * Each GUI pass reads two sliders and hands their values on: the rate straight to the shooter's
 * component, the damage, rounded, to the projectile template. `Damage` itself keeps the unrounded
 * slider position. Either target may be missing without holding up the other.
 */
#include "demo/guiprojectilesettingsscript.h"

#include <cmath>

#include "enemies/projectilescript.h"
#include "enemies/projectileshooterscript.h"
#include "platform/core/engine.h"
#include "platform/ui/immediate_gui.h"

using namespace kestrel;

void GUIProjectileSettingsScript::describe(Describe<GUIProjectileSettingsScript>& d) {
    d.field("Projectile", &GUIProjectileSettingsScript::Projectile)
        .field("Damage", &GUIProjectileSettingsScript::Damage)
        .field("ProjectileShooter", &GUIProjectileSettingsScript::ProjectileShooter)
        .field("Rate", &GUIProjectileSettingsScript::Rate);
}

float GUIProjectileSettingsScript::roundHalfToEven(float value) {
    const float nearest = std::round(value);  // halves away from zero
    // Only exact halves need more work. The difference is signed, hence the abs: -2.5 leaves -0.5.
    if (std::abs(value - std::trunc(value)) != 0.5f) return nearest;
    // Halving turns the tie into a quarter or three quarters, which rounds cleanly: 2.5 becomes
    // 1.25, then 1, then 2; 3.5 becomes 1.75, then 2, then 4.
    return 2 * std::round(value / 2);
}

void GUIProjectileSettingsScript::onGui() {
    ImmediateGui& gui = ImmediateGui::of(*this);
    const float width = gui.screenSize().x;
    gui.box({width - 150, 90, 140, 140});
    gui.label({width - 140, 100, 500, 500}, "Projectile Settings");
    gui.label({width - 140, 140, 500, 500}, "Rate of Fire");
    // The ends are given in reverse because Rate is a gap in seconds.
    Rate = gui.horizontalSlider({width - 130, 160, 100, 25}, Rate, 0.75f, 0.05f);
    if (GameObject* shooter = ProjectileShooter.get())
        if (auto* launcher = shooter->getComponent<ProjectileShooterScript>())
            launcher->Rate = Rate;
    gui.label({width - 140, 180, 500, 500}, "Damage | Heal");
    Damage = gui.horizontalSlider({width - 130, 200, 100, 25}, Damage, -10, 10);
    if (Projectile.empty()) return;
    const Status set = engine().templates().setNumber(
        Projectile.name, classInfoOf<ProjectileScript>(), "Damage", roundHalfToEven(Damage));
    if (!set && !warned_) engine().log().warning("GUIProjectileSettingsScript: " + set.message());
    warned_ = warned_ || !set;
}
