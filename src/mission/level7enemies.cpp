/*
 * Activates the listed objects on each frame with the kill count at 2, skipping unset entries; at
 * other counts it leaves them alone.
 */
#include "mission/level7enemies.h"

#include "state/gamemanager.h"

void Level7Enemies::describe(kestrel::Describe<Level7Enemies>& d) {
    d.field("EnemeiesKil", &Level7Enemies::EnemeiesKil);
}

void Level7Enemies::onFrame() {
    if (GameManager::EnemiesKill != 2) return;
    for (const kestrel::Ref<kestrel::GameObject>& reinforcement : EnemeiesKil)
        if (kestrel::GameObject* object = reinforcement.get()) object->setActive(true);
}
