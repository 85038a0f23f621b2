#include "game/game_classes.h"

#include "demo/ui_gallery.h"
#include "enemies/radar.h"
#include "frontend/mainmenu.h"
#include "mission/gamemanager.h"
#include "mission/gameplayscript.h"
#include "platform/platform_classes.h"
#include "player/weaponselector.h"

void registerGameClasses() {
    kestrel::registerPlatformClasses();
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<MainMenu>("MainMenu");
    registry.add<GameManager>("GameManager");
    registry.add<GameplayScript>("GameplayScript");
    registry.add<weaponselector>("weaponselector");
    registry.add<Radar>("Radar");
    registry.add<UiGallery>("UiGallery");
}
