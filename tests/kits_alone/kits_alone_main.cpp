// The kits' own tests: this program links the kits and the platform and nothing of the game, so
// a kit that reached into game code would not link here.

#include <gtest/gtest.h>

#include "kits/bulletcam/bulletcam_classes.h"
#include "kits/markers/marker_classes.h"
#include "kits/npc/npc_classes.h"
#include "kits/weapons/weapon_classes.h"
#include "platform/platform_classes.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    kestrel::registerPlatformClasses();
    registerNpcClasses();
    registerWeaponClasses();
    registerBulletcamClasses();
    registerMarkerClasses();
    return RUN_ALL_TESTS();
}
