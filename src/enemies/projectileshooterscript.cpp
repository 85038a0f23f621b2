/*
 * Fires physical projectiles on a timer driven by the physics step. The muzzle found at start
 * gives each shot its place and facing, and the shot then gets a scattered push and an owner.
 * LastShotTime is what paces the launches, and it moves only when a projectile was really made.
 */
#include "enemies/projectileshooterscript.h"

#include "enemies/projectilescript.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/state_writer.h"
#include "platform/physics/rigidbody.h"

using namespace kestrel;

void ProjectileShooterScript::describe(Describe<ProjectileShooterScript>& d) {
    d.field("Target", &ProjectileShooterScript::Target)
        .field("Projectile", &ProjectileShooterScript::Projectile)
        .field("ProjectileForce", &ProjectileShooterScript::ProjectileForce)
        .field("Scatter", &ProjectileShooterScript::Scatter)
        .field("Rate", &ProjectileShooterScript::Rate)
        .field("LastShotTime", &ProjectileShooterScript::LastShotTime)
        .field("Beryl", &ProjectileShooterScript::Beryl);
}

void ProjectileShooterScript::onStart() {
    // The muzzle is a direct child of the launcher, by name.
    Beryl = nullptr;
    // Only direct children are looked at, and the first match wins; a deeper node of that name is
    // not found.
    for (Transform* child : transform().children())
        if (child->gameObject().name() == "Beryl") {
            Beryl = &child->gameObject();
            break;
        }
}

void ProjectileShooterScript::onPhysicsStep() {
    const float now = engine().time().time();  // the fixed-step clock
    // With Rate 1 and LastShotTime 0, the first launch comes once the clock reaches 1 s. A late
    // launch is not made up for: fired at 1.01, the next is due at 2.01.
    if (now - LastShotTime >= Rate) launch();
    if (GameObject* target = Target.get())
        transform().setRotation(
            math::lookRotation(target->transform().position() - transform().position()));
}

void ProjectileShooterScript::launch() {
    GameObject* muzzle = Beryl.get();
    // Returning here leaves LastShotTime alone, so a launch that is due is tried again on every
    // step; warned_ keeps that from filling the log.
    if (!muzzle || Projectile.empty()) {
        warned_.warning(engine().log(), [&] {
            return "ProjectileShooterScript on \"" + gameObject().name() +
                   (muzzle ? "\" has no Projectile template" : "\" has no child named \"Beryl\"") +
                   "; it does not fire";
        });
        return;
    }
    GameObject* shot = engine().instantiate(Projectile.name, muzzle->transform().position(),
                                            muzzle->transform().rotation());
    if (!shot) return;  // the template could not be made; the library said why
    Random& random = engine().random();
    // Drawn in this order: x, y, then the scatter on the forward push.
    const float r1 = random.range(-Scatter, Scatter);
    const float r2 = random.range(-Scatter, Scatter);
    const float r3 = random.range(-Scatter, Scatter);
    // The push is in the projectile's own axes, which were copied from the muzzle, so z is
    // forward. With ProjectileForce 500 and Scatter 20 it lies between 480 and 520.
    if (auto* body = shot->getComponent<Rigidbody>())
        body->addRelativeForce({r1, r2, ProjectileForce + r3}, ForceMode::Force);
    if (auto* projectile = shot->getComponent<ProjectileScript>()) {
        // A launcher mounted on something names its direct parent as the owner; one at the top of
        // the scene names itself.
        Transform* parent = transform().parent();
        projectile->Owner = parent ? &parent->gameObject() : &gameObject();
    }
    LastShotTime = engine().time().time();
    ++launched_;
}

void ProjectileShooterScript::describeState(StateWriter& out) const {
    out.number("launched", launched_);
    out.number("LastShotTime", LastShotTime);
}
