// The vehicles' hit points, from the templates as shipped: a hit on any part reaches the vehicle,
// a blast that reaches several parts hurts it once, the first hit wakes a patrolling turret, and
// a destroyed vehicle leaves its wreck with its explosion and counts one kill. Also the player's
// rocket: it goes off on what it meets, flies through its shooter, and breaks a tank.

#include "enemies/aitankheadybehaviour.h"
#include "enemies/damage_sources.h"
#include "enemies/enemydamage.h"
#include "kits/bulletcam/slow_motion_hits.h"
#include "kits/weapons/rocket.h"
#include "state/gamemanager.h"
#include "vehicle_fixture.h"

using namespace kestrel;

namespace {

class VehicleDamage : public VehicleTest {
protected:
    // A vehicle template placed far from everything; its behaviour idles for want of a scene.
    GameObject& vehicle(const char* name, Vector3 at = {0, 0, 100}) {
        GameObject* made = engine->instantiate(name, at);
        EXPECT_TRUE(made);
        physics().syncTransforms();
        return *made;
    }
    GameObject& part(GameObject& vehicle, const char* path) {
        GameObject* found = engine->find(vehicle.name() + "/" + path);
        EXPECT_TRUE(found) << path;
        return *found;
    }
    Transform& source(const char* name) { return engine->createObject(name).transform(); }
    static float hitPoints(GameObject& vehicle) {
        return vehicle.getComponent<EnemyDamage>()->hitpoints;
    }
};

}  // namespace

TEST_F(VehicleDamage, AHitOnAnyPartReachesTheVehicleAndTheLastOneWrecksIt) {
    GameObject& helicopter = vehicle("helicopter");
    frames(1);
    Ref<GameObject> alive = helicopter;
    Transform& gun = source("Gun");
    handFirearmHit(part(helicopter, "Rotor"), 50, gun);
    handFirearmHit(part(helicopter, "Tail"), 50, gun);
    EXPECT_EQ(hitPoints(helicopter), 50);
    EXPECT_EQ(GameManager::EnemiesKill, 0);
    handFirearmHit(helicopter, 50, gun);
    frames(1);
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(GameManager::EnemiesKill, 1);
    EXPECT_EQ(countNamed("Helicopter wreck"), 1);
    EXPECT_EQ(countNamed("Explosion"), 1) << "the wreck goes up";
}

TEST_F(VehicleDamage, OneBlastHurtsAVehicleOnceByTheLargestShareOfItsParts) {
    GameObject& tank = vehicle("tank");
    frames(1);
    Transform& grenade = source("Grenade");
    handPhysicalHit(part(tank, "Turret"), 40, grenade);
    handPhysicalHit(part(tank, "Turret/Barrel"), 70, grenade);
    handPhysicalHit(tank, 50, grenade);
    EXPECT_EQ(hitPoints(tank), 300 - 70);
    handPhysicalHit(tank, 20, source("Second grenade"));
    EXPECT_EQ(hitPoints(tank), 300 - 70 - 20) << "another blast hurts again";
}

TEST_F(VehicleDamage, TheFirstHitWakesAPatrollingTurret) {
    GameObject& turret = vehicle("turret");
    auto* behaviour = turret.getComponent<AITankHeadyBehaviour>();
    behaviour->currentType = AITankHeadyBehaviour::AIType::Patrol;
    frames(1);
    handFirearmHit(part(turret, "Barrel"), 10, source("Gun"));
    EXPECT_EQ(behaviour->currentType, AITankHeadyBehaviour::AIType::Guarder);
    EXPECT_EQ(hitPoints(turret), 190);
}

TEST_F(VehicleDamage, ThePlayersRocketFliesThroughItsShooterAndBreaksATank) {
    player({0, 0, 3});  // the shooter's own capsule, right in the rocket's way
    GameObject& tank = vehicle("tank", {0, 0, 40});
    frames(1);
    Ref<GameObject> rocket = engine->instantiate("PlayerRocket", {0, 1, 0});
    ASSERT_TRUE(rocket.get());
    float speed = rocket->getComponent<Rocket>()->speed;
    engine->runSeconds(40 / speed + 0.2);
    EXPECT_FALSE(rocket.get()) << "gone off";
    EXPECT_EQ(countNamed("GrenadeBlast"), 1);
    // Struck (120), then caught in its blast at the hull's face, 2.5 from the tank's centre:
    // the larger of the two counts.
    EXPECT_EQ(hitPoints(tank), 300 - 120);
}

TEST_F(VehicleDamage, ARocketThatMeetsNothingGoesOffWhenItsFuseRunsOut) {
    frames(1);
    Ref<GameObject> rocket = engine->instantiate("PlayerRocket", {0, 1, 0});
    engine->runSeconds(4.9);
    ASSERT_TRUE(rocket.get());
    EXPECT_NEAR(rocket->transform().position().z, 60 * 4.9, 2);
    engine->runSeconds(0.2);
    EXPECT_FALSE(rocket.get());
    EXPECT_EQ(countNamed("GrenadeBlast"), 1);
}
