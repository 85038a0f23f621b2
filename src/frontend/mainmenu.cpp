#include "frontend/mainmenu.h"

#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"
#include "state/run_state.h"

int MainMenu::CurrentLevel = 0;
MainMenu* MainMenu::instance = nullptr;

void MainMenu::describeRunState(RunState& state) {
    state.value("CurrentLevel", CurrentLevel, 0);
    state.cache(instance);
}

MainMenu* MainMenu::Instance() {
    kestrel::Engine* engine = kestrel::Engine::current();
    instance = engine ? engine->findObjectOfType<MainMenu>() : nullptr;
    return instance;
}

void MainMenu::RewardCoins() {
    kestrel::ProfileStore& profile = engine().profile();
    profile.setInt("coins", profile.getInt("coins") + 1000);
}
