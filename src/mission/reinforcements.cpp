/*
 * Each class polls GameManager::EnemiesKill every frame and activates its scene objects when the
 * count equals its own number. Nothing calls these classes on a kill; the static counter is the
 * only link.
 */
#include "mission/reinforcements.h"

#include "mission/gamemanager.h"
#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"
#include "state/maingameinfo.h"

using namespace kestrel;

namespace {

void show(const Ref<GameObject>& object) {
    if (GameObject* o = object.get()) o->setActive(true);
}

}  // namespace

void Level7Enemies::describe(Describe<Level7Enemies>& d) {
    d.field("EnemeiesKil", &Level7Enemies::EnemeiesKil);
}

void Level7Enemies::onFrame() {
    if (GameManager::EnemiesKill != 2) return;
    for (const Ref<GameObject>& reinforcement : EnemeiesKil)
        show(reinforcement);
}

void level8Control::describe(Describe<level8Control>& d) {
    d.field("Enemies", &level8Control::Enemies);
}

void level8Control::onFrame() {
    // The flag limits this to one release, so a group that is switched off later stays off even
    // while the count is still 4.
    if (GameManager::EnemiesKill != 4 || !kill) return;
    show(Enemies);
    kill = false;
}

void Level9EnableScripts::describe(Describe<Level9EnableScripts>& d) {
    d.field("Group2", &Level9EnableScripts::Group2);
}

void Level9EnableScripts::onFrame() {
    if (GameManager::EnemiesKill == 4) show(Group2);
}

void level10Enemies::describe(Describe<level10Enemies>& d) {
    d.field("KnifeGunPenal", &level10Enemies::KnifeGunPenal)
        .field("Switchbutn", &level10Enemies::Switchbutn)
        .field("Group2", &level10Enemies::Group2)
        .op("hidpenal", &level10Enemies::hidpenal);
}

void level10Enemies::onFrame() {
    if (GameManager::EnemiesKill == 5) show(Group2);
    // This test does not look at the kill count: a shot fired in the mission numbered 9 is enough.
    if (engine().profile().getInt("Levelnumber") == 9 && GlobalInfo::MainGameInfo::isFired &&
        hidepenal) {
        show(KnifeGunPenal);
        show(Switchbutn);
        hidepenal = false;
    }
}

void level10Enemies::hidpenal() {
    if (GameObject* panel = KnifeGunPenal.get()) panel->setActive(false);
    // Closing also uses up the hint, so a call before it was shown keeps it from appearing.
    hidepenal = false;
}
