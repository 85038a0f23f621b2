/*
 * Turns a projectile's first contact into a blast where the projectile stands and passes the
 * launcher on as the blast's owner. The projectile then queues its own removal.
 */
#include "enemies/projectilescript.h"

#include "enemies/blast_damage.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"

using namespace kestrel;

void ProjectileScript::describe(Describe<ProjectileScript>& d) {
    d.field("Damage", &ProjectileScript::Damage)
        .field("Owner", &ProjectileScript::Owner)
        .field("Explosion", &ProjectileScript::Explosion);
}

void ProjectileScript::describeState(StateWriter& out) const {
    out.number("Damage", Damage);
    const GameObject* owner = Owner.get();
    // A launcher that is unset or gone by now is written as an empty name.
    out.text("Owner", owner ? owner->name() : std::string());
}

void ProjectileScript::onContact(const Contact&) {
    // A projectile that touches two things in one step explodes once.
    if (gameObject().isDestroying()) return;
    Transform& node = transform();
    // Without an Explosion template the projectile just disappears; a blast without BlastDamage
    // still appears, but carries no owner.
    if (!Explosion.empty())
        if (GameObject* blast =
                engine().instantiate(Explosion.name, node.position(), node.rotation()))
            if (auto* damage = blast->getComponent<BlastDamage>()) damage->owner = Owner.get();
    engine().destroy(gameObject());
}
