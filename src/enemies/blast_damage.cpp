/*
 * Deals the damage once, at start, under a label for who caused it, which dealer() reads from the
 * owner's tag.
 */
#include "enemies/blast_damage.h"

#include "platform/core/engine.h"
#include "platform/core/messages.h"

using namespace kestrel;

void BlastDamage::describe(Describe<BlastDamage>& d) {
    d.field("radius", &BlastDamage::radius)
        .field("damage", &BlastDamage::damage)
        .field("owner", &BlastDamage::owner);
}

DamageDealer BlastDamage::dealer() const {
    // An owner that is unset or gone counts as Vehicle.
    const GameObject* launcher = owner.get();
    return launcher && launcher->tag() == "Player" ? DamageDealer::PlayerFirearm
                                                   : DamageDealer::Vehicle;
}

void BlastDamage::onStart() {
    // Declared first so that it is still in force when the message is sent.
    DamageDealerScope scope(dealer());
    GameObject* player = engine().findWithTag("Player");
    if (!player) return;
    // A player at exactly `radius` is still hit.
    if (glm::distance(player->transform().position(), transform().position()) > radius) return;
    static const Name kDamage("Damage");
    sendMessage(*player, kDamage, Arg(damage), Receiver::Optional);
}
