/*
 * Activates `Group2` on each frame with the kill count at 4; no flag is kept, and nothing here
 * hides it.
 */
#include "mission/level9enablescripts.h"

#include "state/gamemanager.h"

void Level9EnableScripts::describe(kestrel::Describe<Level9EnableScripts>& d) {
    d.field("Group2", &Level9EnableScripts::Group2);
}

void Level9EnableScripts::onFrame() {
    if (GameManager::EnemiesKill != 4) return;
    if (kestrel::GameObject* group = Group2.get()) group->setActive(true);
}
