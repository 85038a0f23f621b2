#include "game/game_classes.h"

#include "enemies/aitankheadybehaviour.h"
#include "enemies/autodestruct.h"
#include "enemies/blast_damage.h"
#include "enemies/characterdamage.h"
#include "enemies/enemy.h"
#include "enemies/enemy_wanderer.h"
#include "enemies/enemyagent.h"
#include "enemies/enemyai.h"
#include "enemies/enemydamage.h"
#include "enemies/locationdamage.h"
#include "enemies/policeai.h"
#include "enemies/projectilescript.h"
#include "enemies/projectileshooterscript.h"
#include "demo/ui_gallery.h"
#include "enemies/radar.h"
#include "enemies/f16behaviour.h"
#include "enemies/fightermissilebehaviour.h"
#include "enemies/helibehaviour.h"
#include "enemies/helirocketbehaviour.h"
#include "enemies/policeai.h"
#include "enemies/range_player.h"
#include "enemies/tankbehaviour.h"
#include "frontend/mainmenu.h"
#include "kits/movers/input_walker.h"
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
    registry.add<enemyai>("enemyai");
    registry.add<policeai>("policeai");
    registry.add<Enemy>("Enemy");
    registry.add<ProjectileScript>("ProjectileScript");
    registry.add<ProjectileShooterScript>("ProjectileShooterScript");
    registry.add<kestrel::InputWalker>("InputWalker");
    registry.add<Radar>("Radar");
    registry.add<UiGallery>("UiGallery");
    registry.add<TankBehaviour>("TankBehaviour");
    registry.add<AITankHeadyBehaviour>("AITankHeadyBehaviour");
    registry.add<HeliBehaviour>("HeliBehaviour");
    registry.add<HeliRocketBehaviour>("HeliRocketBehaviour");
    registry.add<F16Behaviour>("F16Behaviour");
    registry.add<FighterMissileBehaviour>("FighterMissileBehaviour");
    registry.add<RangePlayer>("RangePlayer");
    registry.add<BlastDamage>("BlastDamage");
    registry.add<CharacterDamage>("CharacterDamage");
    registry.add<LocationDamage>("LocationDamage");
    registry.add<EnemyDamage>("EnemyDamage");
    registry.add<StandInPlayer>("StandInPlayer");
}
