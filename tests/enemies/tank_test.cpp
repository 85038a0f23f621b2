// The tank and the helicopter: where the patrol starts, how fast they turn on patrol and in a
// fight, the volley of three and the burst of seven, and tanks set up without enough waypoints.

#include <map>

#include "enemies/helibehaviour.h"
#include "enemies/tankbehaviour.h"
#include "vehicle_fixture.h"

using namespace kestrel;

namespace {

// The tests set a vehicle's fields after it is built and before the first frame, then read back
// its counters and flags, so nothing here may run a frame inside the builder.
class Tanks : public VehicleTest {
protected:
    // A tank at the origin facing +z, with its muzzle on top, driving a loop of the given points.
    template <class Vehicle = TankBehaviour>
    Vehicle& vehicle(const std::vector<Vector3>& loop, float speed, Transform* target) {
        GameObject& body = node("Tank", {0, 0, 0});
        GameObject& muzzle = node("Muzzle", {0, 2, 1}, &body.transform());
        // The component is added with its fields still empty and filled in below. This works
        // because the vehicle first reads them when a frame runs, which also lets a test override
        // a field after this call.
        auto& tank = body.addComponent<Vehicle>();
        for (size_t i = 0; i < loop.size(); ++i)
            tank.wayPoints.push_back(&node("Waypoint " + std::to_string(i), loop[i]).transform());
        tank.speed = speed;
        // May be null: the helicopter test passes no target and expects the vehicle to find the
        // player itself.
        tank.playerPos = target;
        tank.Shooot_Pos = &muzzle.transform();
        tank.heliMissile.name = "Rocket";
        return tank;
    }
};

}  // namespace

TEST_F(Tanks, StartAtTheFirstOrSecondWaypointWithEqualChance) {
    Transform& target = player({0, 0, 500}).transform();
    std::vector<TankBehaviour*> tanks;
    // Speed 0 keeps each tank 100 units from its waypoints, so none arrives and moves its index on
    // before it is read.
    for (int i = 0; i < 400; ++i)
        tanks.push_back(
            &vehicle({{0, 0, 100}, {100, 0, 0}, {0, 0, -100}, {-100, 0, 0}}, 0, &target));
    frames(1);
    std::map<int, int> starts;
    // A tank that is already fighting is counted under -1, which would add a third key and fail
    // the size check.
    for (TankBehaviour* tank : tanks)
        ++starts[tank->fightActionFlag ? -1 : tank->currentIndex];
    // The size has to be checked before the lookups below, because operator[] inserts a missing
    // key.
    EXPECT_EQ(starts.size(), 2u) << "only waypoints 0 and 1";
    // An even split gives 200 each with a standard deviation of 10, so 160 leaves four deviations
    // of room for chance.
    EXPECT_GT(starts[0], 160);
    EXPECT_GT(starts[1], 160);
}

TEST_F(Tanks, TurnAtThirtyDegreesPerSecondOnPatrolAndFortyInAFight) {
    struct Case {
        const char* what;
        bool fighting;
        float side;  // +1: the aim lies to the right, -1: to the left
        // Only the size of this is compared, as the measured angle has no sign; the direction is
        // checked through side.
        float degreesPerSecond;
        bool drivesWhileTurning;
    };
    const Case cases[] = {{"patrol, right", false, 1, 30, true},
                          {"patrol, left", false, -1, -30, true},
                          {"fight, right", true, 1, 40, false},
                          {"fight, left", true, -1, -40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The aim is 90° off the starting heading, so even 40° in the measured second does not
        // finish the turn. At 300 units it is also too far to reach or to fire at, so neither mode
        // ends early.
        Vector3 aim{c.side * 300, 0, 0};
        // Both first waypoints at the aim, so either start heads the same way.
        TankBehaviour& tank = vehicle({aim, aim}, 5, &player(aim).transform());
        tank.fightActionFlag = c.fighting;
        // The start-up frame is run first, so that its turn and movement stay out of the measured
        // second.
        frames(1);
        Transform& body = tank.transform();
        float yawBefore = yawOf(body);
        Vector3 before = body.position();
        engine->runSeconds(1);
        float turned = math::angle(math::fromEuler(0, yawBefore, 0), body.rotation());
        EXPECT_NEAR(turned, std::abs(c.degreesPerSecond), 0.5f);
        EXPECT_GT(c.side * body.forward().x, 0) << "turned toward the aim";
        // At speed 5 a path curving through 30° still spans about 4.9 units, so 4 separates
        // driving from turning on the spot.
        EXPECT_EQ(glm::distance(body.position(), before) > 4, c.drivesWhileTurning);
        engine->destroy(tank.gameObject());
        frames(1);
    }
}

TEST_F(Tanks, ReachingAWaypointPicksTheNextOneAndTurnsToFight) {
    Transform& target = player({0, 0, 300}).transform();
    // The first two waypoints coincide, so either random start counts as reached in the first
    // frame, from about 10 units away. Start 0 goes on to index 1 and start 1 to index 2.
    TankBehaviour& tank = vehicle({{0, 0, 10}, {0, 0, 10}, {200, 0, 0}}, 5, &target);
    frames(1);
    EXPECT_TRUE(tank.fightActionFlag);
    EXPECT_GE(tank.currentIndex, 1) << "one past the start";
    Vector3 next = tank.wayPoints[tank.currentIndex]->position();
    EXPECT_EQ(tank.currentTarget, Vector3(next.x, 0, next.z));
}

TEST_F(Tanks, FireThreeMissilesFifthsOfASecondApartWithinFortyUnitsThenPatrol) {
    Transform& target = player({0, 0, 39}).transform();
    TankBehaviour& tank = vehicle({{100, 0, 0}, {100, 0, 0}}, 1, &target);
    tank.fightActionFlag = true;
    // Recording begins before the first frame, so the opening shot is among the three times.
    std::vector<float> times = timesOf([&] { return tank.missilesFired(); }, 2);
    ASSERT_EQ(times.size(), 3u);
    // The tolerance is a little more than one frame of 1/60 s, since a shot can only fall on a
    // frame.
    EXPECT_NEAR(times[1] - times[0], 0.2f, 0.02f);
    EXPECT_NEAR(times[2] - times[1], 0.2f, 0.02f);
    EXPECT_EQ(tank.burstsStarted(), 1);
    EXPECT_FALSE(tank.fightActionFlag) << "back on patrol";
    EXPECT_FALSE(tank.shotFlag);
    // Only a minimum, because a rocket that hits the player is removed while missilesFired() still
    // counts it.
    EXPECT_GE(countNamed("Rocket"), 1);
}

TEST_F(Tanks, MissilesLeaveTheMuzzleAimedNearThePlayer) {
    Transform& target = player({0, 0, 30}).transform();
    TankBehaviour& tank = vehicle({{100, 0, 0}, {100, 0, 0}}, 0, &target);
    tank.fightActionFlag = true;
    frames(1);
    ASSERT_EQ(tank.missilesFired(), 1);
    GameObject* missile = engine->find("Rocket");
    ASSERT_TRUE(missile);
    Vector3 start{0, 2, 1};
    Vector3 flown = missile->transform().position() - start;
    Vector3 toPlayer = target.position() - start;
    // The aim point lies within 2 units of the player on x and z: about 4° at 30 units.
    EXPECT_LT(math::angle(missile->transform().forward(), toPlayer), 6);
    // At 100 units a second a single frame of flight would already show as more than a unit.
    EXPECT_LT(glm::length(flown), 0.01f) << "created this frame, not yet flown";
}

TEST_F(Tanks, HoldFireBeyondFortyUnits) {
    // One unit outside the range, where the volley test stands one unit inside it, so the two
    // together pin the limit of 40.
    Transform& target = player({0, 0, 41}).transform();
    TankBehaviour& tank = vehicle({{100, 0, 0}, {100, 0, 0}}, 0, &target);
    tank.fightActionFlag = true;
    engine->runSeconds(3);
    EXPECT_EQ(tank.missilesFired(), 0);
    // Being out of range does not end the fight; the volley test shows that firing does.
    EXPECT_TRUE(tank.fightActionFlag);
}

TEST_F(Tanks, ATankWithTooFewWaypointsOrNoMissileSaysSoAndIdles) {
    struct Case {
        std::vector<Vector3> loop;
        const char* missile;
        const char* line;
    };
    const Case cases[] = {
        {{}, "Rocket", R"(TankBehaviour on "Tank": needs at least 2 wayPoints, has 0)"},
        {{{0, 0, 50}}, "Rocket", R"(TankBehaviour on "Tank": needs at least 2 wayPoints, has 1)"},
        {{{0, 0, 50}, {50, 0, 0}}, "", R"(TankBehaviour on "Tank": no template in heliMissile)"},
        {{{0, 0, 50}, {50, 0, 0}},
         "NoSuchRocket",
         R"(TankBehaviour on "Tank": heliMissile template "NoSuchRocket" can't be read)"},
    };
    Transform& target = player({0, 0, 20}).transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log().clear();
        TankBehaviour& tank = vehicle(c.loop, 5, &target);
        tank.heliMissile.name = c.missile;
        // With the player 20 units away a working tank in a fight would fire in its first frame,
        // so zero missiles shows that this one idles.
        tank.fightActionFlag = true;
        engine->runSeconds(2);
        EXPECT_TRUE(log().contains(c.line, LogLevel::Error));
        EXPECT_EQ(log().count(LogLevel::Error), 1u) << "one line, not one per frame";
        EXPECT_EQ(tank.transform().position(), Vector3(0, 0, 0));
        EXPECT_EQ(tank.missilesFired(), 0);
        engine->destroy(tank.gameObject());
        frames(1);
    }
}

TEST_F(Tanks, StopWhereTheyAreWhenThePlayerOrAWaypointGoes) {
    for (bool playerGoes : {true, false}) {
        SCOPED_TRACE(playerGoes ? "the player goes" : "the waypoint goes");
        GameObject& target = player({0, 0, 200});
        TankBehaviour& tank = vehicle({{0, 0, 100}, {0, 0, 100}}, 5, &target.transform());
        engine->runSeconds(1);
        // The waypoint removed is the one being driven to, looked up by index because the start is
        // random.
        engine->destroy(playerGoes ? target : tank.wayPoints[tank.currentIndex]->gameObject());
        frames(1);
        // Taken after the frame of the removal, so any last movement in that frame does not count
        // against the tank.
        Vector3 stopped = tank.transform().position();
        engine->runSeconds(1);
        EXPECT_EQ(tank.transform().position(), stopped);
        engine->destroy(tank.gameObject());
        // In the other round the player is already destroyed, and the reference must not be used
        // again.
        if (!playerGoes) engine->destroy(target);
        frames(1);
    }
}

TEST_F(Tanks, AHelicopterFindsThePlayerAndAlwaysFiresSevenRocketsInOnePointTwoSeconds) {
    Transform& target = player({0, 0, 30}).transform();
    auto& heli = vehicle<HeliBehaviour>({{100, 10, 0}, {100, 10, 0}}, 0, nullptr);
    heli.transform().setPosition({0, 10, 0});
    heli.fightActionFlag = true;
    frames(1);
    ASSERT_EQ(heli.playerPos.get(), &target);
    ASSERT_EQ(heli.missilesFired(), 1);
    float first = now();
    target.setPosition({0, 0, 500});  // leaving the range does not cut the burst short
    std::vector<float> times = timesOf([&] { return heli.missilesFired(); }, 3);
    // The first of the seven rockets left before recording began, so six remain, and their six
    // gaps of 0.2 s make the 1.2 s.
    ASSERT_EQ(times.size(), 6u);
    EXPECT_NEAR(times.back() - first, 1.2f, 0.03f);
    EXPECT_FALSE(heli.fightActionFlag);
    EXPECT_EQ(heli.transform().position().y, 10) << "never changes height";
}
