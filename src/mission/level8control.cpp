/*
 * Activates a group at four kills, then drops the `kill` flag, even when `Enemies` is unset.
 */
#include "mission/level8control.h"

#include "state/gamemanager.h"

void level8Control::describe(kestrel::Describe<level8Control>& d) {
    d.field("Enemies", &level8Control::Enemies);
}

void level8Control::onFrame() {
    if (GameManager::EnemiesKill != 4 || !kill) return;
    if (kestrel::GameObject* group = Enemies.get()) group->setActive(true);
    kill = false;
}
