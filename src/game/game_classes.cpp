#include "game/game_classes.h"

#include "enemies/autodestruct.h"
#include "enemies/characterdamage.h"
#include "enemies/enemy.h"
#include "enemies/enemyagent.h"
#include "enemies/enemydamage.h"
#include "enemies/locationdamage.h"
#include "enemies/policeai.h"
#include "frontend/mainmenu.h"
#include "kits/npc/npc_classes.h"
#include "mission/gamemanager.h"
#include "mission/gameplayscript.h"
#include "platform/platform_classes.h"
#include "player/standinplayer.h"
#include "player/weaponselector.h"

void registerGameClasses() {
    kestrel::registerPlatformClasses();
    registerNpcClasses();
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    registry.add<MainMenu>("MainMenu");
    registry.add<GameManager>("GameManager");
    registry.add<GameplayScript>("GameplayScript");
    registry.add<weaponselector>("weaponselector");
    registry.add<AutoDestruct>("AutoDestruct");
    registry.add<enemy>("enemy");
    registry.add<enemyagent>("enemyagent");
    registry.add<policeai>("policeai");
    registry.add<CharacterDamage>("CharacterDamage");
    registry.add<LocationDamage>("LocationDamage");
    registry.add<EnemyDamage>("EnemyDamage");
    registry.add<StandInPlayer>("StandInPlayer");
}
