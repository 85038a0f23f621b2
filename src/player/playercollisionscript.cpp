/*
 * Turns a contact with an object tagged "Projectile" into one ChangeHP call on the HPScript beside
 * this script. The amount comes from the projectile's ProjectileScript, the place from the
 * contact, and ChangeHPType picks the overload and so which Custom fields take part.
 */
#include "player/playercollisionscript.h"

#include "enemies/projectilescript.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_types.h"
#include "player/hpscript.h"

using namespace kestrel;

void PlayerCollisionScript::describe(Describe<PlayerCollisionScript>& d) {
    d.field("ChangeHPType", &PlayerCollisionScript::ChangeHPType)
        .field("CustomColor", &PlayerCollisionScript::CustomColor)
        .field("CustomForce", &PlayerCollisionScript::CustomForce)
        .field("CustomForceScatter", &PlayerCollisionScript::CustomForceScatter);
}

void PlayerCollisionScript::onContact(const Contact& contact) {
    if (!contact.transform || contact.points.empty()) return;
    GameObject& other = contact.transform->gameObject();
    if (other.tag() != "Projectile") return;
    auto* projectile = other.getComponent<ProjectileScript>();
    auto* counter = gameObject().getComponent<HPScript>();
    // If both components are missing, the message names the HPScript alone. The warning is not
    // limited to once: each such contact logs again.
    if (!projectile || !counter) {
        engine().log().warning("PlayerCollisionScript on \"" + gameObject().name() + "\": " +
                               (counter ? "\"" + other.name() + "\" has no ProjectileScript"
                                        : std::string("no HPScript on this object")));
        return;
    }
    const float delta = projectile->Damage;
    // The empty-points test above is what allows front() here. Further points are ignored, so a
    // hit touching at several places still counts once.
    const Vector3 at = contact.points.front().point;
    switch (ChangeHPType) {
        case EnumChangeHPType::Normal:
            counter->ChangeHP(delta, at);
            break;
        case EnumChangeHPType::CustomColor:
            counter->ChangeHP(delta, at, CustomColor);
            break;
        case EnumChangeHPType::CustomForce:
            counter->ChangeHP(delta, at, CustomForce, CustomForceScatter);
            break;
        // This overload takes the force before the colour, unlike the colour-only call.
        case EnumChangeHPType::CustomColorandForce:
            counter->ChangeHP(delta, at, CustomForce, CustomForceScatter, CustomColor);
            break;
        case EnumChangeHPType::CustomText:
            counter->ChangeHP(delta, at, std::string("Custom Text"));
            break;
    }
}
