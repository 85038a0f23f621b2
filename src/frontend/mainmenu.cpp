#include "frontend/mainmenu.h"

#include "platform/core/engine.h"

int MainMenu::CurrentLevel = 0;
MainMenu* MainMenu::instance = nullptr;

MainMenu* MainMenu::Instance() {
    kestrel::Engine* engine = kestrel::Engine::current();
    instance = engine ? engine->findObjectOfType<MainMenu>() : nullptr;
    return instance;
}
