// The player destroys a turret, a tank, a helicopter and a jet of the Vehicle Range with the
// rocket launcher it carries there: four kills, each vehicle leaving its wreck and explosion. A
// player who never fires kills nothing (nothing else in the range hurts a vehicle). And the
// launcher's reload from its reserve, with no weapon change meanwhile.

#include <string>

#include "enemies/aitankheadybehaviour.h"
#include "player/weaponselector.h"
#include "state/gamemanager.h"
#include "vehicle_range_player.h"

using namespace kestrel;

namespace {

struct Target {
    const char* name;
    Vector3 aimAbove;  // the point aimed at, from the vehicle's root
    const char* wreck;
};

class VehicleKills : public VehicleRangePlayer {
protected:
    // Aims and fires at one vehicle until it is gone or `seconds` have passed; returns whether
    // it is gone.
    bool destroy(const Target& target, double seconds) {
        Ref<GameObject> vehicle = engine->find(target.name);
        if (!vehicle.get()) return false;
        Vector3 last = vehicle->transform().position();
        const double end = engine->time().timeAsDouble() + seconds;
        while (vehicle.get() && engine->time().timeAsDouble() < end) {
            const Vector3 at = vehicle->transform().position();
            const float dt = std::max(engine->time().deltaTime(), 1e-3f);
            aimAndFire(at + target.aimAbove, (at - last) / dt);
            last = at;
            if (vehicle.get() && !wokenTurret)
                if (auto* turret = vehicle->getComponent<AITankHeadyBehaviour>())
                    wokenTurret = turret->currentType == AITankHeadyBehaviour::AIType::Guarder;
        }
        frames(1);
        return !vehicle.get();
    }

    int wrecks(const char* name) {
        int count = 0;
        engine->forEachObject([&](GameObject& object) { count += object.name() == name; }, false);
        return count;
    }

    bool wokenTurret = false;
};

const Target kTargets[] = {
    {"Turret 2", {0, -0.6f, 0}, "Turret wreck"},  // the turret that patrols: asleep until hit
    {"Tank 0", {0, 1, 0}, "Tank wreck"},
    {"Helicopter 0", {0, 0, 0}, "Helicopter wreck"},
    {"Jet 0", {0, 0, 0}, "Jet wreck"},
};

}  // namespace

TEST_F(VehicleKills, TheLauncherDestroysATurretATankAHelicopterAndAJet) {
    openRange();
    takeUpTheLauncher();
    ASSERT_TRUE(launcher->gameObject().activeInHierarchy()) << "the launcher is in hand";
    ASSERT_EQ(GameManager::EnemiesKill, 0);
    int kills = 0;
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        EXPECT_TRUE(destroy(target, 60));
        EXPECT_EQ(GameManager::EnemiesKill, ++kills) << "counted once";
        EXPECT_EQ(wrecks(target.wreck), 1);
    }
    EXPECT_TRUE(wokenTurret) << "the first hit woke the patrolling turret";
    EXPECT_EQ(GameManager::EnemiesKill, 4);
    EXPECT_GE(launcher->rocketsFired(), 8) << "3 for the tank, 2 each for turret and helicopter";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}

TEST_F(VehicleKills, APlayerWhoNeverFiresKillsNothing) {
    openRange();
    takeUpTheLauncher();
    engine->runSeconds(120);
    EXPECT_EQ(GameManager::EnemiesKill, 0);
    for (const Target& target : kTargets)
        EXPECT_TRUE(engine->find(target.name)) << target.name;
}

TEST_F(VehicleKills, TheLauncherReloadsFromItsReserveAndHoldsTheWeaponChangeMeanwhile) {
    openRange();
    auto* selector = player->getComponent<weaponselector>();
    takeUpTheLauncher();
    const int capacity = launcher->currentammo, reserve = launcher->ammo;
    ASSERT_EQ(capacity, 4);
    const int last = int(selector->Weapons.size()) - 1;
    EXPECT_EQ(selector->currentWeapon, last) << "the last weapon of the list";
    EXPECT_EQ(selector->WeaponsAmmo[last], reserve) << "its reserve handed to the selector";
    // Into the sky, where nothing is hit: four rockets, then the reload starts by itself.
    for (int frame = 0; frame < 600 && !launcher->reloading(); ++frame) {
        script->motion(next(), "Mouse Y", 1, ScriptedInput::For::frames(1));
        script->hold(next(), ScriptedInput::For::frames(1), "Fire1");
        engine->runFrame();
    }
    EXPECT_EQ(launcher->rocketsFired(), capacity);
    ASSERT_TRUE(launcher->reloading());
    EXPECT_FALSE(selector->canswitch) << "no weapon change during a reload";
    engine->runSeconds(launcher->reloadTime + 0.1);
    EXPECT_FALSE(launcher->reloading());
    EXPECT_TRUE(selector->canswitch);
    EXPECT_EQ(launcher->currentammo, capacity);
    EXPECT_EQ(launcher->ammo, reserve - capacity);
    EXPECT_EQ(selector->WeaponsAmmo[last], reserve - capacity);
}

TEST_F(VehicleKills, PressedAgainstAWallTheLauncherHitsTheWallNotWhatIsBehindIt) {
    openRange();
    // The north face of the building south of the start is at z = -20; the launcher's muzzle,
    // a metre ahead of the eye, is inside the wall.
    player->transform().setPosition({0, 0.05f, -19.4f});
    takeUpTheLauncher();
    player->transform().setLocalEulerAngles({0, 180, 0});
    script->hold(next(), ScriptedInput::For::frames(1), "Fire1");
    Ref<GameObject> blast;
    for (int frame = 0; frame < 120 && !blast.get(); ++frame) {
        engine->runFrame();
        blast = engine->find("GrenadeBlast");
    }
    ASSERT_TRUE(blast.get()) << "the rocket went off";
    EXPECT_GT(blast->transform().position().z, -20.5f) << "at the wall's face, not beyond it";
}
