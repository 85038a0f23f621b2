#include "state/gamemanager.h"

#include "state/run_state.h"

int GameManager::EnemiesKill = 0;
int GameManager::EnemiesToBeKilled = 0;
bool GameManager::timer = false;
float GameManager::_TimeValues = 0;
bool GameManager::PeopleKill = false;
int GameManager::HeadShots = 0;
int GameManager::BodyShots = 0;
int GameManager::BoCount = 0;

void GameManager::describeRunState(RunState& state) {
    state.value("EnemiesKill", EnemiesKill, 0);
    state.value("EnemiesToBeKilled", EnemiesToBeKilled, 0);
    state.value("timer", timer, false);
    state.value("_TimeValues", _TimeValues, 0);
    state.value("PeopleKill", PeopleKill, false);
    state.value("HeadShots", HeadShots, 0);
    state.value("BodyShots", BodyShots, 0);
    state.value("BoCount", BoCount, 0);
}

void GameManager::onCreate() {
    HeadShots = 0;
    BodyShots = 0;
    BoCount = 0;
}

void GameManager::onEnable() {
    PeopleKill = false;
}

// The kills are zeroed only now, after every creation hook of the scene has run, so nothing of
// the previous mission leaks into the new one's completion test.
void GameManager::onStart() {
    EnemiesKill = 0;
}
