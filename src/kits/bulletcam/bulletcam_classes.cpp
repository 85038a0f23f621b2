/*
 * Enters the kit's two behaviours in the shared class registry, under strings equal to their class
 * names without the namespace.
 */
#include "kits/bulletcam/bulletcam_classes.h"

#include "kits/bulletcam/bullet_hit_receiver.h"
#include "kits/bulletcam/slow_motion_bullet.h"
#include "platform/core/reflection.h"

void registerBulletcamClasses() {
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<kestrel::BulletHitReceiver>("BulletHitReceiver");
    registry.add<kestrel::SlowMotionBullet>("SlowMotionBullet");
}
