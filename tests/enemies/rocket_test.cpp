// The helicopter's rocket: its speed, flying through what is neither player nor terrain, the two
// ways it ends, and what it does while the game is paused or a frame takes no time.

#include <cmath>

#include "enemies/helirocketbehaviour.h"
#include "vehicle_fixture.h"

using namespace kestrel;

namespace {

class Rockets : public VehicleTest {
protected:
    // A rocket 1 unit up at the origin, flying along +z.
    Ref<GameObject> rocket() {
        GameObject* made = engine->instantiate("Rocket", {0, 1, 0});
        EXPECT_TRUE(made);
        return made;
    }
};

}  // namespace

TEST_F(Rockets, FlyAHundredUnitsPerSecondAlongTheirFacing) {
    frames(1);  // past the first frame, whose time is one physics step
    Ref<GameObject> flying = rocket();
    engine->instantiate("Rocket", {0, 1, 0}, math::fromEuler(0, 90, 0))->setName("Sideways");
    engine->runSeconds(1);
    EXPECT_NEAR(flying->transform().position().z, 100, 0.01f);
    EXPECT_NEAR(engine->find("Sideways")->transform().position().x, 100, 0.01f);
}

TEST_F(Rockets, FlyThroughABuildingAndStopOnTerrainAFifthOfASecondLater) {
    box("Building", {0, 1, 20}, {10, 10, 2});
    box("Ground", {0, 1, 60}, {10, 10, 2}, "Terrain");
    frames(1);
    Ref<GameObject> flying = rocket();
    engine->runSeconds(0.45);  // past the building at 20
    ASSERT_TRUE(flying.get());
    auto* behaviour = flying->getComponent<HeliRocketBehaviour>();
    EXPECT_FALSE(behaviour->bflag);
    EXPECT_EQ(countNamed("Boom"), 0);
    while (!behaviour->bflag)
        frames(1);
    float hitAt = now();
    EXPECT_EQ(countNamed("Boom"), 1);
    EXPECT_NEAR(engine->find("Boom")->transform().position().z, 59, 0.01f) << "at the hit point";
    float zAtHit = flying->transform().position().z;
    engine->runSeconds(0.15);
    ASSERT_TRUE(flying.get()) << "stays for 0.2 s";
    EXPECT_GT(flying->transform().position().z, zAtHit + 10) << "and keeps flying";
    engine->runSeconds(0.07);
    EXPECT_FALSE(flying.get());
    EXPECT_NEAR(now() - hitAt, 0.2f, 0.05f);
    EXPECT_EQ(countNamed("Boom"), 1) << "one explosion";
}

TEST_F(Rockets, DivingShallowlyIntoTheRangesGroundAllExplodeOnIt) {
    // 2° down, a rocket crosses the 600 m ground's face on a frame whose look-ahead starts a few
    // centimetres above it; each rocket starts at its own height, so each crosses at its own.
    box("Ground", {0, -0.5f, 0}, {600, 1, 600}, "Terrain");
    frames(1);
    constexpr int kRockets = 24;
    for (int i = 0; i < kRockets; ++i)
        engine->instantiate("Rocket", {-120 + 10.0f * float(i), 0.5f + 0.0123f * float(i), -100},
                            math::fromEuler(2, 0, 0));
    engine->runSeconds(1);
    int onGround = 0;
    engine->forEachObject(
        [&](GameObject& object) {
            if (object.name() == "Boom" && std::abs(object.transform().position().y) < 1e-3f)
                ++onGround;
        },
        false);
    EXPECT_EQ(onGround, kRockets);
    EXPECT_EQ(countNamed("Rocket"), 0) << "every one stopped by the ground";
}

TEST_F(Rockets, OnThePlayerExplodeAndGoAtOnce) {
    player({0, 0, 30});
    frames(1);
    Ref<GameObject> flying = rocket();
    while (flying.get() && countNamed("Boom") == 0)
        frames(1);
    EXPECT_EQ(countNamed("Boom"), 1);
    frames(1);
    EXPECT_FALSE(flying.get()) << "gone by the end of the frame of the hit";
}

TEST_F(Rockets, WhilePausedNeitherMoveNorTest) {
    frames(1);
    Ref<GameObject> flying = rocket();
    box("Ground", {0, 1, 0.5f + 0.005f}, {10, 10, 1}, "Terrain");  // just ahead of the nose
    engine->time().setTimeScale(0);
    frames(2);  // the scale takes effect on the next frame
    auto* behaviour = flying->getComponent<HeliRocketBehaviour>();
    Vector3 before = flying->transform().position();
    frames(30);
    EXPECT_EQ(flying->transform().position(), before);
    EXPECT_FALSE(behaviour->bflag);
    EXPECT_EQ(behaviour->damageAmt, 0) << "stopped before step 3";
    EXPECT_EQ(countNamed("Boom"), 0);
}

// A frame that takes no time (the game running, not paused) still tests, a hundredth of a unit
// ahead, so a surface beyond that is not hit. (Our physics world misses box faces this close to a
// ray's start, so the hit side of the hundredth can't be shown with a box.)
TEST_F(Rockets, AFrameOfNoTimeStillTestsButOnlyAHundredthOfAUnitAhead) {
    frames(1);
    Ref<GameObject> flying = rocket();
    box("Ground", {0, 1, 2.5f}, {10, 10, 1}, "Terrain");  // its face 2 units ahead
    engine->runFrame(0);
    auto* behaviour = flying->getComponent<HeliRocketBehaviour>();
    EXPECT_EQ(flying->transform().position(), Vector3(0, 1, 0));
    EXPECT_EQ(behaviour->damageAmt, 10) << "the test ran";
    EXPECT_FALSE(behaviour->bflag);
    frames(1);
    EXPECT_TRUE(behaviour->bflag) << "a frame of 1/60 s flies 1.67 units, then looks as far ahead";
}

// The ray of a frame starts where the rocket was before the frame's move: the first stretch out
// of the muzzle is tested too, and so is one that a longer frame adds.
TEST_F(Rockets, TestTheStretchJustFlownAsWellAsTheOneAhead) {
    frames(1);
    box("Plate", {0, 1, 0.75f}, {10, 10, 0.5f}, "Terrain");  // from 0.5 to 1 ahead of the muzzle
    Ref<GameObject> flying = rocket();
    frames(1);  // flies 1.67 units, past the plate, in its first frame
    ASSERT_TRUE(flying.get());
    EXPECT_TRUE(flying->getComponent<HeliRocketBehaviour>()->bflag);
    EXPECT_EQ(countNamed("Boom"), 1);
    EXPECT_NEAR(engine->find("Boom")->transform().position().z, 0.5f, 0.01f) << "on its face";
}

// What the rocket flies through must not hide the ground just behind it: the hull of a tank the
// rocket skims, a wall in front of the player.
TEST_F(Rockets, SeeTheGroundBehindWhatTheyFlyThrough) {
    box("Hull", {0, 1, 4}, {10, 10, 0.4f}, "Plane");         // 3.8 to 4.2
    box("Ground", {0, 1, 4.5f}, {10, 10, 0.2f}, "Terrain");  // 4.4 to 4.6
    frames(1);
    Ref<GameObject> flying = rocket();
    while (flying.get() && !flying->getComponent<HeliRocketBehaviour>()->bflag &&
           flying->transform().position().z < 10)
        frames(1);
    EXPECT_EQ(countNamed("Boom"), 1);
    EXPECT_NEAR(engine->find("Boom")->transform().position().z, 4.4f, 0.01f);
}
