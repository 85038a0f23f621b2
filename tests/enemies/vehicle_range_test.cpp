// The vehicle range as shipped: every vehicle fires at the player and the explosions hurt, and a
// player who stands in the open is beaten; the tanks keep off the buildings, the turrets and each
// other; the jets' passes come over the player. Also the templates on their own.

#include <cmath>

#include "enemies/aitankheadybehaviour.h"
#include "enemies/f16behaviour.h"
#include "enemies/helibehaviour.h"
#include "enemies/tankbehaviour.h"
#include "platform/ui/text.h"
#include "player/playercontroller.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Counts the "Damage" messages the player receives.
class RangeDamageProbe : public Behaviour {
public:
    int hits = 0;
    float taken = 0;
    void Damage(float amount) {
        ++hits;
        taken += amount;
    }
    // The probe hears a message by the name given here, not by the name of the method, so this
    // string has to stay the one the damage is sent under; otherwise both totals stay 0.
    static void describe(Describe<RangeDamageProbe>& d) {
        d.op("Damage", &RangeDamageProbe::Damage);
    }
};

class VehicleRange : public EngineTest {
protected:
    // The constructor runs before the body of each test, so the registry knows the probe by the
    // time a test adds one to the player.
    VehicleRange() { ClassRegistry::instance().add<RangeDamageProbe>("RangeDamageProbe"); }

    // For the tests of where the vehicles go: a player beaten in the open would start the range
    // anew, so this one outheals the fire.
    void openRangeWithAPlayerWhoStaysUp() {
        ASSERT_TRUE(engine->openScene("Vehicle Range").ok());
        player().getComponent<playercontroller>()->regen = 1e6f;
    }

    // Looks the player up afresh on each call, so the reference belongs to the scene open at that
    // moment; one kept from before a scene change would not.
    GameObject& player() {
        GameObject* found = engine->find("MainPlayer");
        EXPECT_TRUE(found);
        return *found;
    }
    // The horizontal distance from a point to the footprint of a box (centre, half sizes).
    static float distanceToFootprint(Vector3 point, Vector3 centre, Vector3 half) {
        // Along each axis only the part beyond the box's half size counts, and inside it the
        // distance is 0. A point 7 along x and 2 along z from the centre of a box with halves of 4
        // gives dx 3, dz 0, so 3. The box is taken as lying along the axes, and height plays no
        // part.
        float dx = std::max(std::abs(point.x - centre.x) - half.x, 0.f);
        float dz = std::max(std::abs(point.z - centre.z) - half.z, 0.f);
        return std::hypot(dx, dz);
    }
};

}  // namespace

TEST_F(VehicleRange, EveryVehicleFiresAtThePlayerAndTheExplosionsHurt) {
    ASSERT_TRUE(engine->openScene("Vehicle Range").ok());
    EXPECT_NE(engine->activeSceneBuildIndex(), 0);
    auto& probe = player().addComponent<RangeDamageProbe>();
    engine->runSeconds(60);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    for (TankBehaviour* tank : engine->findObjectsOfType<TankBehaviour>())
        EXPECT_GE(tank->burstsStarted(), 1) << tank->gameObject().name();
    auto helicopters = engine->findObjectsOfType<HeliBehaviour>();
    ASSERT_EQ(helicopters.size(), 1u);
    // A remainder would mean a burst cut short or one still under way when the 60 seconds end.
    EXPECT_EQ(helicopters[0]->missilesFired() % HeliBehaviour::kBurst, 0) << "whole bursts";
    EXPECT_GE(helicopters[0]->burstsStarted(), 1);
    for (AITankHeadyBehaviour* turret : engine->findObjectsOfType<AITankHeadyBehaviour>()) {
        bool patrols = turret->currentType == AITankHeadyBehaviour::AIType::Patrol;
        // Compares two truths: a patrolling turret must not have fired at all, and one of another
        // type must have fired at least once.
        EXPECT_EQ(turret->shotsFired() > 0, !patrols) << turret->gameObject().name();
    }
    auto jets = engine->findObjectsOfType<F16Behaviour>();
    ASSERT_EQ(jets.size(), 1u);
    EXPECT_GE(jets[0]->passes(), 1);
    EXPECT_GE(jets[0]->missilesFired(), 2);
    EXPECT_GT(probe.hits, 0);
    EXPECT_GT(probe.taken, 0);
}

TEST_F(VehicleRange, APlayerWhoStandsInTheOpenIsBeatenAndTheRangeSaysSo) {
    ASSERT_TRUE(engine->openScene("Vehicle Range").ok());
    auto* controller = player().getComponent<playercontroller>();
    // Game time is not negative, so -1 stands for "not down yet" and also keeps the loop going.
    double downAt = -1;
    for (int frame = 0; frame < 60 * 300 && downAt < 0; ++frame) {
        engine->runFrame();
        if (controller->hitpoints <= 0) downAt = engine->time().timeAsDouble();
    }
    ASSERT_GE(downAt, 0) << "vehicle fire outpaces the regeneration";
    // The notice gets two frames to come up after the hitpoints run out, before its line is read.
    frames(2);
    auto* line = engine->find("Down notice/Line")->getComponent<Text>();
    EXPECT_EQ(line->text, "you are down");
}

TEST_F(VehicleRange, TanksKeepOffTheBuildingsAndTheTurrets) {
    openRangeWithAPlayerWhoStaysUp();
    struct Obstacle {
        std::string name;
        Vector3 centre, half;
    };
    // Buildings count as 8 by 8 on the ground and turrets as 2.5 by 2.5. The middle number of each
    // half size is not used by the footprint distance.
    std::vector<Obstacle> obstacles;
    for (Transform* building : engine->find("Buildings")->transform().children())
        obstacles.push_back({building->gameObject().name(), building->position(), {4, 4, 4}});
    for (AITankHeadyBehaviour* turret : engine->findObjectsOfType<AITankHeadyBehaviour>())
        obstacles.push_back(
            {turret->gameObject().name(), turret->transform().position(), {1.25f, 1, 1.25f}});
    // With an empty list the closest gap would keep its starting 1e9 and the test would pass
    // without measuring anything; a building or turret added to the scene has to be counted here.
    ASSERT_EQ(obstacles.size(), 8u);
    auto tanks = engine->findObjectsOfType<TankBehaviour>();
    ASSERT_EQ(tanks.size(), 2u);
    // A tank's hull is 3 by 5: nothing of it is farther than this from its centre.
    const float tankReach = std::hypot(1.5f, 2.5f);
    float closest = 1e9f, tanksApart = 1e9f;
    std::string where;
    // 10800 frames are three minutes at 60 frames a second, and the smallest distances are kept
    // over all of them, so one bad frame is enough to fail.
    for (int frame = 0; frame < 60 * 180; ++frame) {
        engine->runFrame();
        tanksApart = std::min(tanksApart, glm::distance(tanks[0]->transform().position(),
                                                        tanks[1]->transform().position()));
        for (TankBehaviour* tank : tanks)
            for (const Obstacle& obstacle : obstacles) {
                // The reach, about 2.92, is taken off whichever way the tank faces, so the gap is
                // never overstated: a centre 5 from a footprint leaves about 2.08, even if the
                // hull lies side on.
                float gap = distanceToFootprint(tank->transform().position(), obstacle.centre,
                                                obstacle.half) -
                            tankReach;
                if (gap < closest) {
                    closest = gap;
                    where = tank->gameObject().name() + " and " + obstacle.name;
                }
            }
    }
    EXPECT_GT(closest, 1) << where;
    // Two circles of that reach cannot overlap while the centres are more than about 5.83 apart,
    // whatever the headings.
    EXPECT_GT(tanksApart, 2 * tankReach) << "nor do they drive through each other";
}

TEST_F(VehicleRange, EveryJetPassComesOverThePlayer) {
    openRangeWithAPlayerWhoStaysUp();
    F16Behaviour* jet = engine->findObjectOfType<F16Behaviour>();
    ASSERT_TRUE(jet);
    const Vector3 player = this->player().transform().position();
    std::vector<float> closestPerPass;
    float closest = 1e9f;
    int pass = jet->passes();
    for (int frame = 0; frame < 60 * 180; ++frame) {
        engine->runFrame();
        // A change of the count closes the pass before it: its smallest distance is stored and the
        // search starts over with this frame's position. The first entry covers the time from the
        // start to the first change, and the pass still under way at the end is not stored.
        if (jet->passes() != pass) {
            closestPerPass.push_back(closest);
            closest = 1e9f;
            pass = jet->passes();
        }
        Vector3 at = jet->transform().position();
        closest = std::min(closest, std::hypot(at.x - player.x, at.z - player.z));
    }
    // Without a minimum number of passes the loop below could run over an empty list and prove
    // nothing.
    ASSERT_GE(closestPerPass.size(), 5u);
    for (size_t n = 0; n < closestPerPass.size(); ++n)
        EXPECT_LT(closestPerPass[n], 8) << "pass " << n;
}

TEST_F(VehicleRange, EveryTemplateBuildsAndAVehicleWithoutItsSceneFieldsIdles) {
    for (const char* name : {"tank", "turret", "helicopter", "jet", "rocket", "shell", "missile",
                             "muzzle_flash", "explosion", "tank_wreck", "turret_wreck",
                             "helicopter_wreck", "jet_wreck", "PlayerRocket"})
        EXPECT_TRUE(engine->instantiate(name, {0, 0, 500})) << name;
    // The second gives the components time to start and write the complaints checked below, which
    // name the built objects ("Tank") and not the templates ("tank").
    engine->runSeconds(1);
    // The templates leave the loop and the player to the scene that places them.
    EXPECT_TRUE(log().contains(R"(TankBehaviour on "Tank": needs at least 2 wayPoints, has 0)"));
    EXPECT_TRUE(log().contains(R"(F16Behaviour on "Jet": no target in playerPos)"));
    EXPECT_TRUE(
        log().contains(R"(AITankHeadyBehaviour on "Turret": no object named "MainPlayer")"));
}
