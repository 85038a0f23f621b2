#pragma once
// Makes NPCs from an object template at its spawn points, in turn, one every `spawnInterval`
// seconds while fewer than `maxAlive` of its NPCs live, and at most `totalLimit` in all (-1: no
// limit). A death frees a slot (CharacterDamage calls unregisterSpawned), as does an NPC that is
// destroyed some other way. A spawner without a template or without points says so once and
// makes nothing.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/template_library.h"
#include "platform/core/transform.h"

class NpcBrain;

class NpcSpawner : public kestrel::Behaviour {
public:
    kestrel::TemplateRef npcTemplate;
    std::vector<kestrel::Ref<kestrel::Transform>> spawnPoints;
    int maxAlive = 4;
    int totalLimit = -1;
    float spawnInterval = 2;  // seconds of game time between two spawns
    float firstSpawnDelay = 0;
    // Given to NPCs that come without patrol points of their own.
    std::vector<kestrel::Ref<kestrel::Transform>> patrolPoints;

    // Frees the slot of an NPC this spawner made.
    void unregisterSpawned(NpcBrain& brain);
    int aliveCount() const;
    int spawnedCount() const { return spawned_; }

    void onStart() override;
    void onFrame() override;
    void describeState(kestrel::StateWriter& out) const override;

    static void describe(kestrel::Describe<NpcSpawner>& d);

private:
    void spawnOne();
    std::vector<kestrel::Ref<NpcBrain>> alive_;
    float nextSpawn_ = 0;
    size_t nextPoint_ = 0;
    int spawned_ = 0;
    bool refused_ = false;
};
