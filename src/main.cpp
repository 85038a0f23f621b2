// kestrel: the game's entry point. The frame loop itself is Engine::runFrame.

#include "frontend/mainmenu.h"
#include "game/game_classes.h"
#include "mission/gamemanager.h"
#include "platform/app/runner.h"
#include "state/maingameinfo.h"
#include "state/run_state.h"

static std::vector<kestrel::RunValue> runState() {
    return {{"MainMenu.CurrentLevel", MainMenu::CurrentLevel},
            {"GameManager.EnemiesKill", GameManager::EnemiesKill},
            {"GameManager.EnemiesToBeKilled", GameManager::EnemiesToBeKilled},
            {"GameManager.timer", GameManager::timer},
            {"GameManager._TimeValues", GameManager::_TimeValues},
            {"GameManager.PeopleKill", GameManager::PeopleKill},
            {"GameManager.HeadShots", GameManager::HeadShots},
            {"GameManager.BodyShots", GameManager::BodyShots},
            {"GameManager.BoCount", GameManager::BoCount},
            {"MainGameInfo.isFired", GlobalInfo::MainGameInfo::isFired}};
}

int main(int argc, char** argv) {
    return kestrel::runKestrel(argc, argv, {registerGameClasses, resetRunState, runState});
}
