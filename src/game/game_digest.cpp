/*
 * Folds the run state, hit points and positions into three separate hashes of one digest, so that
 * when two runs differ, the hash that differs tells which kind of state parted first.
 */
#include "game/game_digest.h"

#include "enemies/characterdamage.h"
#include "enemies/enemydamage.h"
#include "game/game_statics.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "player/playercontroller.h"

namespace {

void digestPlace(const kestrel::Transform& transform, kestrel::StateHash& hash) {
    const kestrel::Vector3 position = transform.position();
    // Each coordinate is added as its own float, in the order x, y, z.
    for (float value : {position.x, position.y, position.z})
        hash.add(value);
}

}  // namespace

void digestGameState(kestrel::Engine& engine, kestrel::StateDigest& digest) {
    digestRunState(digest.runState);
    for (playercontroller* player : engine.findObjectsOfType<playercontroller>())
        digest.hitPoints.add(player->hitpoints);
    for (CharacterDamage* character : engine.findObjectsOfType<CharacterDamage>()) {
        // Health and place go to different hashes: a character that only moves changes positions
        // and leaves hitPoints alone.
        digest.hitPoints.add(character->hitPoints);
        digestPlace(character->transform(), digest.positions);
    }
    for (EnemyDamage* vehicle : engine.findObjectsOfType<EnemyDamage>()) {
        digest.hitPoints.add(vehicle->hitpoints);
        digestPlace(vehicle->transform(), digest.positions);
    }
}
