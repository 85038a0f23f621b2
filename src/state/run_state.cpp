#include "state/run_state.h"

#include "frontend/mainmenu.h"
#include "mission/gamemanager.h"
#include "state/maingameinfo.h"

bool GlobalInfo::MainGameInfo::isFired = false;

void resetRunState() {
    MainMenu::CurrentLevel = 0;
    MainMenu::instance = nullptr;
    GameManager::EnemiesKill = 0;
    GameManager::EnemiesToBeKilled = 0;
    GameManager::timer = false;
    GameManager::_TimeValues = 0;
    GameManager::PeopleKill = false;
    GameManager::HeadShots = 0;
    GameManager::BodyShots = 0;
    GameManager::BoCount = 0;
    GlobalInfo::MainGameInfo::isFired = false;
}
