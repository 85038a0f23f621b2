/*
 * Enters the weapon kit's behaviours in the shared class registry, each under its class name
 * without the namespace.
 */
#include "kits/weapons/weapon_classes.h"

#include "kits/weapons/ammo_pickup.h"
#include "kits/weapons/camera_look.h"
#include "kits/weapons/camera_recoil.h"
#include "kits/weapons/grenade_fuse.h"
#include "kits/weapons/grenade_thrower.h"
#include "kits/weapons/ladder.h"
#include "kits/weapons/melee_strike.h"
#include "kits/weapons/pain_fade.h"
#include "kits/weapons/raycast_firer.h"
#include "kits/weapons/rocket.h"
#include "platform/core/reflection.h"

// A new behaviour of the kit needs its own line here and its header included above.
// WeaponInventory, which the pickup and the grenade thrower look up, is not among the classes
// added here.
void registerWeaponClasses() {
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<kestrel::CameraRecoil>("CameraRecoil");
    registry.add<kestrel::PainFade>("PainFade");
    registry.add<kestrel::RaycastFirer>("RaycastFirer");
    registry.add<kestrel::CameraLook>("CameraLook");
    registry.add<kestrel::Ladder>("Ladder");
    registry.add<kestrel::GrenadeThrower>("GrenadeThrower");
    registry.add<kestrel::GrenadeFuse>("GrenadeFuse");
    registry.add<kestrel::Rocket>("Rocket");
    registry.add<kestrel::MeleeStrike>("MeleeStrike");
    registry.add<kestrel::AmmoPickup>("AmmoPickup");
}
