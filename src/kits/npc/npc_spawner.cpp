/*
 * Spawns NPCs on a timer, within a limit on those alive and a limit on the total. onStart() sets
 * the first spawn time and decides whether the spawner can work at all; onFrame() then checks the
 * limits and the clock before spawnOne() picks a point and makes the object. alive_ holds the
 * occupied slots, while spawned_ only ever grows.
 */
#include "kits/npc/npc_spawner.h"

#include <algorithm>

#include "kits/npc/npc_brain.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"

using namespace kestrel;

void NpcSpawner::describe(Describe<NpcSpawner>& d) {
    d.field("npcTemplate", &NpcSpawner::npcTemplate)
        .field("spawnPoints", &NpcSpawner::spawnPoints)
        .field("maxAlive", &NpcSpawner::maxAlive)
        .field("totalLimit", &NpcSpawner::totalLimit)
        .field("spawnInterval", &NpcSpawner::spawnInterval)
        .field("firstSpawnDelay", &NpcSpawner::firstSpawnDelay)
        .field("patrolPoints", &NpcSpawner::patrolPoints);
}

void NpcSpawner::onStart() {
    nextSpawn_ = engine().time().time() + firstSpawnDelay;
    bool anyPoint = std::any_of(spawnPoints.begin(), spawnPoints.end(),
                                [](const Ref<Transform>& point) { return bool(point); });
    // Judged once, at the start: refused_ is never cleared, so points added later do not wake the
    // spawner.
    if (npcTemplate.empty() || !anyPoint) {
        refused_ = true;
        engine().log().warning("NpcSpawner on \"" + gameObject().name() + "\": " +
                               (npcTemplate.empty() ? "no NPC template" : "no spawn points") +
                               "; it spawns nothing");
    }
}

int NpcSpawner::aliveCount() const {
    // Skips empty references, since alive_ is swept only in onFrame().
    return int(std::count_if(alive_.begin(), alive_.end(),
                             [](const Ref<NpcBrain>& brain) { return bool(brain); }));
}

void NpcSpawner::unregisterSpawned(NpcBrain& brain) {
    std::erase_if(alive_, [&](const Ref<NpcBrain>& entry) { return entry.get() == &brain; });
}

void NpcSpawner::onFrame() {
    if (refused_) return;
    std::erase_if(alive_, [](const Ref<NpcBrain>& entry) { return !entry; });
    // A negative limit means none, and 0 allows no spawn at all.
    if (totalLimit >= 0 && spawned_ >= totalLimit) return;
    if (int(alive_.size()) >= maxAlive || engine().time().time() < nextSpawn_) return;
    // Set before the attempt, so one that finds no point also waits a full interval.
    nextSpawn_ = engine().time().time() + spawnInterval;
    spawnOne();
}

void NpcSpawner::spawnOne() {
    Transform* point = nullptr;
    // Passes over points that are gone, trying each at most once. With three points, the second
    // gone and nextPoint_ at 1, it uses index 2 and leaves nextPoint_ at 0.
    for (size_t tries = 0; tries < spawnPoints.size() && !point; ++tries) {
        point = spawnPoints[nextPoint_ % spawnPoints.size()].get();
        nextPoint_ = (nextPoint_ + 1) % spawnPoints.size();
    }
    if (!point) return;
    GameObject* made = engine().instantiate(npcTemplate.name, point->position(), point->rotation());
    if (!made) {
        refused_ = true;  // the template's own error line says why
        return;
    }
    // Raised before naming, so the first NPC's name ends in 1. An object without a brain counts
    // here too, but takes no slot in alive_.
    ++spawned_;
    made->setName(made->name() + " " + std::to_string(spawned_));
    if (auto* brain = made->getComponent<NpcBrain>()) {
        brain->spawned = true;
        brain->spawner = this;
        if (brain->patrolPoints.empty()) brain->patrolPoints = patrolPoints;
        alive_.emplace_back(brain);
    }
}

void NpcSpawner::describeState(StateWriter& out) const {
    out.number("alive", aliveCount());
    out.number("spawned", spawned_);
}
