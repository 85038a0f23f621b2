#include "kits/weapons/firearm_hits.h"

#include "platform/core/game_object.h"
#include "platform/core/messages.h"

namespace kestrel {

// The receivers are gathered before any is called: a receiver's hit may destroy, hide or
// re-parent what it hits, and the walk must not see that half done.
void handFirearmHit(GameObject& struck, float damage, Transform& source) {
    for (WeaponHitReceiver* receiver : struck.getComponentsInParent<WeaponHitReceiver>())
        receiver->takeFirearmHit(struck, damage, source);
}

void handPhysicalHit(GameObject& struck, int damage, Transform& source, PhysicalHitKind kind) {
    for (WeaponHitReceiver* receiver : struck.getComponentsInParent<WeaponHitReceiver>())
        receiver->takePhysicalHit(struck, damage, source, kind);
}

void dealPhysicalHit(GameObject& struck, float damage, Transform& source, PhysicalHitKind kind) {
    sendMessageUpwards(struck, "Damage", damage, Receiver::Optional);
    handPhysicalHit(struck, int(damage), source, kind);
}

}  // namespace kestrel
