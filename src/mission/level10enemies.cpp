/*
 * Runs two independent tests each frame: the kill count governs only `Group2`, while the hint
 * waits for a shot and for the stored "Levelnumber" to be 9.
 */
#include "mission/level10enemies.h"

#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"

using namespace kestrel;

void level10Enemies::describe(Describe<level10Enemies>& d) {
    d.field("KnifeGunPenal", &level10Enemies::KnifeGunPenal)
        .field("Switchbutn", &level10Enemies::Switchbutn)
        .field("Group2", &level10Enemies::Group2)
        .op("hidpenal", &level10Enemies::hidpenal);
}

void level10Enemies::onFrame() {
    if (GameManager::EnemiesKill == 5)
        if (GameObject* group = Group2.get()) group->setActive(true);
    // `hidepenal` is true until the hint has been shown or closed, so this block runs at most
    // once.
    if (hidepenal && GlobalInfo::MainGameInfo::isFired &&
        engine().profile().getInt("Levelnumber") == 9) {
        if (GameObject* panel = KnifeGunPenal.get()) panel->setActive(true);
        if (GameObject* button = Switchbutn.get()) button->setActive(true);
        hidepenal = false;
    }
}

void level10Enemies::hidpenal() {
    if (GameObject* panel = KnifeGunPenal.get()) panel->setActive(false);
    // Cleared here too, so a call that comes before the hint has shown keeps it from showing at
    // all. The switch button is left as it is.
    hidepenal = false;
}
