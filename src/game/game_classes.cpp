/*
 * Fills the shared class registry with pairs of a name and a type, so that the text of a scene
 * file can name a C++ class. It works in two stages: the platform, the kits and several of the
 * game's folders each add their own classes through a function of theirs, then the classes listed
 * here are added one at a time. Each string in this list spells its C++ class exactly, capitals
 * included. A new class of the game needs a line here or in one of those functions before it can
 * be found by name.
 */
#include "game/game_classes.h"

#include "ads/ads_classes.h"
#include "demo/guicamerascript.h"
#include "demo/guihpparticlescript.h"
#include "demo/guiprojectilesettingsscript.h"
#include "demo/lightflicker.h"
#include "demo/playanimonkeyup.h"
#include "demo/ui_gallery.h"
#include "enemies/aitankheadybehaviour.h"
#include "enemies/autodestruct.h"
#include "enemies/blast_damage.h"
#include "enemies/characterdamage.h"
#include "enemies/enemy.h"
#include "enemies/enemy_wanderer.h"
#include "enemies/enemyagent.h"
#include "enemies/enemyai.h"
#include "enemies/enemydamage.h"
#include "enemies/f16behaviour.h"
#include "enemies/fightermissilebehaviour.h"
#include "enemies/helibehaviour.h"
#include "enemies/helirocketbehaviour.h"
#include "enemies/locationdamage.h"
#include "enemies/policeai.h"
#include "enemies/projectilescript.h"
#include "enemies/projectileshooterscript.h"
#include "enemies/radar.h"
#include "enemies/tankbehaviour.h"
#include "frontend/frontend_classes.h"
#include "frontend/mainmenu.h"
#include "kits/bulletcam/bulletcam_classes.h"
#include "kits/markers/marker_classes.h"
#include "kits/npc/npc_classes.h"
#include "kits/weapons/weapon_classes.h"
#include "mission/activaotr.h"
#include "mission/gameplayscript.h"
#include "mission/level10enemies.h"
#include "mission/level7enemies.h"
#include "mission/level8control.h"
#include "mission/level9enablescripts.h"
#include "mission/leveltutorialcontroller.h"
#include "mission/mainactivator.h"
#include "mission/mission_classes.h"
#include "mission/missionnumber.h"
#include "mission/obj_trigger1.h"
#include "mission/restart_when_down.h"
#include "platform/platform_classes.h"
#include "player/bulletrotation.h"
#include "player/camerascript.h"
#include "player/crosshair.h"
#include "player/fpsweaponinputcontroller.h"
#include "player/genericshooter.h"
#include "player/grenadecount.h"
#include "player/healthpickup.h"
#include "player/hit_box.h"
#include "player/hit_head.h"
#include "player/hpparticlescript.h"
#include "player/hpscript.h"
#include "player/playercollisionscript.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/rocket_launcher.h"
#include "player/weaponselector.h"
#include "state/gamemanager.h"

void registerGameClasses() {
    kestrel::registerPlatformClasses();
    registerNpcClasses();
    registerWeaponClasses();
    registerBulletcamClasses();
    registerMarkerClasses();
    registerMissionClasses();
    registerFrontendClasses();
    registerAdsClasses();
    // Held by reference, so that the additions below land in the one shared registry and not in a
    // local copy that would be gone on return.
    kestrel::ClassRegistry& registry = kestrel::ClassRegistry::instance();
    // The template argument picks the type and the string is its key; nothing ties the two
    // together. Renaming the class in C++ alone leaves the key as it was, so scene files that use
    // the old name still match.
    registry.add<MainMenu>("MainMenu");
    // The autoplay bot reads the kill counts of this class as statics, so they do not depend on an
    // instance made through the registry.
    registry.add<GameManager>("GameManager");
    registry.add<GameplayScript>("GameplayScript");
    registry.add<MissionNumber>("MissionNumber");
    registry.add<RestartWhenDown>("RestartWhenDown");
    registry.add<Level7Enemies>("Level7Enemies");
    // Capitals are part of the key: level8Control and level10Enemies start in lower case,
    // Level7Enemies and Level9EnableScripts do not. Changing a string alone would still compile,
    // but would register the class under another name.
    registry.add<level8Control>("level8Control");
    registry.add<Level9EnableScripts>("Level9EnableScripts");
    registry.add<level10Enemies>("level10Enemies");
    registry.add<mainactivator>("mainactivator");
    registry.add<activaotr>("activaotr");
    registry.add<obj_trigger1>("obj_trigger1");
    registry.add<LevelTutorialController>("LevelTutorialController");
    registry.add<weaponselector>("weaponselector");
    registry.add<AutoDestruct>("AutoDestruct");
    registry.add<enemy>("enemy");
    registry.add<enemyagent>("enemyagent");
    registry.add<enemyai>("enemyai");
    registry.add<policeai>("policeai");
    // A different type from enemy above. The two keys differ only in their first letter, so a
    // lookup has to tell names apart by case.
    registry.add<Enemy>("Enemy");
    registry.add<ProjectileScript>("ProjectileScript");
    registry.add<ProjectileShooterScript>("ProjectileShooterScript");
    registry.add<Radar>("Radar");
    registry.add<UiGallery>("UiGallery");
    registry.add<GUIHPParticleScript>("GUIHPParticleScript");
    registry.add<GUIProjectileSettingsScript>("GUIProjectileSettingsScript");
    registry.add<GUICameraScript>("GUICameraScript");
    registry.add<PlayAnimOnKeyUp>("PlayAnimOnKeyUp");
    registry.add<Lightflicker>("Lightflicker");
    registry.add<TankBehaviour>("TankBehaviour");
    registry.add<AITankHeadyBehaviour>("AITankHeadyBehaviour");
    registry.add<HeliBehaviour>("HeliBehaviour");
    registry.add<HeliRocketBehaviour>("HeliRocketBehaviour");
    registry.add<F16Behaviour>("F16Behaviour");
    registry.add<FighterMissileBehaviour>("FighterMissileBehaviour");
    registry.add<BlastDamage>("BlastDamage");
    registry.add<CharacterDamage>("CharacterDamage");
    registry.add<LocationDamage>("LocationDamage");
    // The digest of a recorded run gathers vehicles by this type and characters by
    // CharacterDamage, reading hit points and position from both.
    registry.add<EnemyDamage>("EnemyDamage");
    registry.add<playercontroller>("playercontroller");
    registry.add<playerrotate>("playerrotate");
    registry.add<CameraScript>("CameraScript");
    registry.add<RocketLauncher>("RocketLauncher");
    registry.add<FPSWeaponInputController>("FPSWeaponInputController");
    registry.add<genericShooter>("genericShooter");
    registry.add<Crosshair>("Crosshair");
    registry.add<GrenadeCount>("GrenadeCount");
    registry.add<HPScript>("HPScript");
    registry.add<HPParticleScript>("HPParticleScript");
    registry.add<PlayerCollisionScript>("PlayerCollisionScript");
    registry.add<HealthPickup>("HealthPickup");
    registry.add<bulletRotation>("bulletRotation");
    registry.add<Hit_Box>("Hit_Box");
    registry.add<Hit_Head>("Hit_Head");
}
