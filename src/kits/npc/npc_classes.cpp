/*
 * Ties each class to the name it is looked up by, so changing a string here breaks the scene files
 * that use it.
 */
#include "kits/npc/npc_classes.h"

#include "kits/npc/npc_attack.h"
#include "kits/npc/npc_body_removal.h"
#include "kits/npc/npc_brain.h"
#include "kits/npc/npc_spawner.h"
#include "platform/core/reflection.h"

void registerNpcClasses() {
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<NpcBrain>("NpcBrain");
    registry.add<NpcAttack>("NpcAttack");
    registry.add<NpcSpawner>("NpcSpawner");
    registry.add<NpcBodyRemoval>("NpcBodyRemoval");
}
