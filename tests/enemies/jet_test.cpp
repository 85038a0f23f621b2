// The fighter jet and its missile: dive and climb rates, the salvo's timing once per pass, when a
// pass turns back, a jet without a target, and the missile's one report of its first hit.

#include <cmath>

#include "enemies/f16behaviour.h"
#include "enemies/fightermissilebehaviour.h"
#include "vehicle_fixture.h"

using namespace kestrel;

namespace {

// Flies a jet through its passes, and points single missiles at a box, by running frames and
// reading the public flags and counters. In a pass the jet comes into range, sets shootFlag and
// fires two missiles; flying away beyond the limit then turns it back to the start line, clears
// shootFlag and adds to passes(). The helper that builds a jet also builds its target, so tests
// that loop over cases destroy both and run a frame before the next one.
class Jets : public VehicleTest {
protected:
    // The jets below name "Missile" as the template to launch, so it is registered before a test
    // can build one.
    Jets() {
        addTemplate("Missile", R"({"name": "Missile", "components": [
            {"type": "FighterMissileBehaviour"}]})");
    }
    // The player at the origin; the jet starts at (startX, height, z), facing the player's way.
    F16Behaviour& jet(float z, float height, float startX = 0) {
        GameObject& target = player({0, 0, 0});
        // Built at height 50 and x = 0 on purpose: the jet moves itself to its start height and
        // line on its first frame, so a jet that never started can be told by its position.
        GameObject& body = node("Jet", {0, 50, z});
        GameObject& launcher = node("Launcher", {0, 49.5f, z + 1}, &body.transform());
        auto& f16 = body.addComponent<F16Behaviour>();
        f16.playerPos = &target.transform();
        f16.MissileLanuchPos = &launcher.transform();
        f16.bullet_MiniRocket.name = "Missile";
        f16.fighter_Height = height;
        // Despite its name this is the x of the start line, not a height.
        f16.fighter_Height1 = startX;
        return f16;
    }
    // Degrees the nose points below the horizon (negative: above).
    static float noseDown(const F16Behaviour& f16) {
        // The forward vector has length 1, so its y is the sine of the climb angle. A y of -0.0523
        // gives 3 degrees nose down.
        return std::asin(-f16.transform().forward().y) * math::kRadToDeg;
    }
};

}  // namespace

TEST_F(Jets, StartOnTheStartLineHeadingForThePlayer) {
    F16Behaviour& f16 = jet(-200, 20, 7);
    frames(1);
    Vector3 at = f16.transform().position();
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.y, 20);
    // Looking straight at the player from 20 up and 200 away would tilt the nose about 5.7 degrees
    // down.
    EXPECT_NEAR(noseDown(f16), 0, 1e-3f) << "level: only the heading of the look is kept";
    EXPECT_NEAR(f16.transform().eulerAngles().z, 0, 1e-3f);
}

// A pull-up turns the nose by 3 degrees per second. Below height 10 two of them add up, hence -6,
// even when the player is more than 8 units away.
TEST_F(Jets, DiveAtThreeDegreesPerSecondAndClimbAtThreeOrSixBelowHeightTen) {
    struct Case {
        const char* what;
        float z, height;
        float degreesPerSecond;  // nose down
    };
    const Case cases[] = {{"in range, high: dive", -45, 30, 3},
                          {"within 8 units but above 10: still dives", -5, 30, 3},
                          {"below height 10: both pull-ups", -45, 8, -6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        F16Behaviour& f16 = jet(c.z, c.height);
        // The jet takes its start position and heading on the first frame, so the measurement
        // begins after it. Comparing with `before` leaves out the pitch already gained.
        frames(2);
        float before = noseDown(f16);
        engine->runSeconds(1);
        EXPECT_NEAR(noseDown(f16) - before, c.degreesPerSecond, 0.05f);
        EXPECT_EQ(f16.raiseUpFlag, c.degreesPerSecond < 0);
        engine->destroy(f16.gameObject());
        engine->destroy(*engine->find("MainPlayer"));
        frames(1);
    }
}

TEST_F(Jets, FireTheSalvoOneAndTwoPointFourSecondsAfterItStartsOncePerPass) {
    F16Behaviour& f16 = jet(-45, 30);
    frames(1);
    ASSERT_TRUE(f16.shootFlag) << "in range on its first frame";
    float start = now();
    GameObject& target = *engine->find("MainPlayer");
    // The count is watched for 3 s, longer than the 2.4 s the salvo takes, so an extra missile
    // soon after it would show up as a third time.
    std::vector<float> times = timesOf([&] { return f16.missilesFired(); }, 3);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0] - start, 1, 0.02f);
    EXPECT_NEAR(times[1] - start, 2.4f, 0.02f);
    EXPECT_EQ(countNamed("Missile"), 2);
    // Out of range and back in again, with no turn-back between: no second salvo.
    Vector3 ahead = f16.transform().position() + Vector3(0, 0, 80);
    target.transform().setPosition({ahead.x, 0, ahead.z});
    frames(2);
    EXPECT_FALSE(f16.shootRangeReachedFlag);
    // 80 - 50 puts the player about 30 units ahead, inside the range again.
    target.transform().setPosition({ahead.x, 0, ahead.z - 50});
    frames(2);
    EXPECT_TRUE(f16.shootRangeReachedFlag);
    // Again longer than a whole salvo, so a second one would have been seen. That passes() is
    // still 0 shows nothing re-armed it.
    engine->runSeconds(4);
    EXPECT_EQ(f16.missilesFired(), 2);
    EXPECT_EQ(f16.passes(), 0);
}

TEST_F(Jets, TurnBackBeyondTheLimitOnlyWhenFlyingAway) {
    struct Case {
        float headingFromAway;  // degrees of yaw between the heading and away-from-the-player
        bool turnsBack;
    };
    for (Case c : {Case{180, false}, Case{45, false}, Case{35, true}, Case{0, true}}) {
        SCOPED_TRACE(c.headingFromAway);
        F16Behaviour& f16 = jet(-150, 20, 7);
        f16.speed = 0;  // stays beyond limitDistance
        frames(1);
        // Set by hand as if the salvo had been fired, so that the turn-back has something to
        // clear.
        f16.shootFlag = true;
        Transform& body = f16.transform();
        body.setPosition({0, 20, -150});
        // The player is at the origin and the jet at z = -150, so a yaw of 180 points directly
        // away. The rows of 35 and 45 degrees put the limit between them.
        body.setRotation(math::fromEuler(0, 180 + c.headingFromAway, 0));
        frames(1);
        EXPECT_EQ(f16.passes(), c.turnsBack ? 1 : 0);
        EXPECT_EQ(f16.shootFlag, !c.turnsBack) << "a turn-back re-arms the salvo";
        if (c.turnsBack) {
            EXPECT_EQ(body.position(), Vector3(7, 20, -150)) << "on the start line";
            // The expected direction is taken from x = 0, where the jet was when the frame began,
            // not from x = 7, where it ends up. Seen from x = 7 the same point lies about 2.7
            // degrees to the side, well over the 0.1 allowed.
            EXPECT_LT(math::angle(body.forward(), Vector3(0, 20, 0) - Vector3(0, 20, -150)), 0.1f)
                << "facing the point above the player at the start height";
        }
        engine->destroy(f16.gameObject());
        engine->destroy(*engine->find("MainPlayer"));
        frames(1);
    }
}

TEST_F(Jets, TenMinutesOfPassesStayInTheSkyAndEveryPassStartsLevelAtItsHeight) {
    struct Case {
        const char* what;
        float speed, height, startX;
    };
    const Case cases[] = {{"the class defaults", 10, 5, 5},
                          {"as in the vehicle range", 20, 30, 0},
                          {"fast and low", 40, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        F16Behaviour& f16 = jet(-200, c.height, c.startX);
        f16.speed = c.speed;
        frames(1);
        // A turn-back levels the jet; the rest of that frame may pitch it by one frame's turn.
        const float oneFrame = 2 * 0.3f * c.speed / 60 + 1e-3f;
        float lowest = 1e9f, lowestLaunch = 1e9f;
        int passes = 0, fired = 0;
        // 60 × 600 = 36000 frames, ten minutes of game time.
        for (int frame = 0; frame < 60 * 600; ++frame) {
            engine->runFrame();
            lowest = std::min(lowest, f16.transform().position().y);
            // Missiles are noticed by the rise of the counter, so the height noted is the jet's at
            // the end of the launching frame.
            if (f16.missilesFired() != fired) {
                fired = f16.missilesFired();
                lowestLaunch = std::min(lowestLaunch, f16.transform().position().y);
            }
            if (f16.passes() != passes) {
                passes = f16.passes();
                EXPECT_EQ(f16.transform().position().y, c.height) << "pass " << passes;
                // The tolerance is one frame of the double pull-up, which grows with the speed: at
                // speed 10 it is 2 × 0.3 × 10 / 60 = 0.1 degree.
                EXPECT_NEAR(noseDown(f16), 0, oneFrame) << "level, pass " << passes;
            }
        }
        // The jet's body is 1.5 high: its centre 5 up is well clear of the ground at 0.
        EXPECT_GE(lowest, 4.9f);
        EXPECT_GE(lowestLaunch, 4.9f);
        EXPECT_GE(passes, 10);
        EXPECT_GE(fired, 2 * passes - 2) << "a salvo every pass (the last may be under way)";
        engine->destroy(f16.gameObject());
        engine->destroy(*engine->find("MainPlayer"));
        frames(1);
    }
}

TEST_F(Jets, AJetWithoutATargetSaysSoAndIdles) {
    F16Behaviour& f16 = jet(-45, 30);
    f16.playerPos = nullptr;
    engine->runSeconds(3);
    EXPECT_TRUE(log().contains(R"(F16Behaviour on "Jet": no target in playerPos; it stays idle)",
                               LogLevel::Error));
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    // Still where it was built: without a target the jet does not even move to its start line at
    // height 30.
    EXPECT_EQ(f16.transform().position(), Vector3(0, 50, -45));
    EXPECT_EQ(f16.missilesFired(), 0);
}

namespace {

class FighterMissiles : public VehicleTest {
protected:
    // A missile at the origin looking along +z at a target whose near face is `distance` away.
    std::pair<FighterMissileBehaviour*, MessageProbe*> range(float distance) {
        // The box is 1 deep, so its centre lies half a unit behind the near face.
        GameObject& target = box("Target", {0, 0, distance + 0.5f}, {4, 4, 1});
        auto& probe = target.addComponent<MessageProbe>();
        auto& missile = node("Missile", {0, 0, 0}).addComponent<FighterMissileBehaviour>();
        return {&missile, &probe};
    }
};

}  // namespace

// The rows lie on both sides of 133.3. Ten frames at 137 without a report also show that the reach
// does not add up from frame to frame.
TEST_F(FighterMissiles, ReportTheFirstHitOnceWithinOneFramesLookAhead) {
    struct Case {
        float distance;
        bool reports;
    };
    // 8000 units per second: 133.3 units at 1/60 s.
    for (Case c : {Case{130, true}, Case{137, false}}) {
        SCOPED_TRACE(c.distance);
        frames(1);
        auto [missile, probe] = range(c.distance);
        frames(10);
        EXPECT_EQ(probe->healthCalcs, c.reports ? 1 : 0) << "once, not every frame";
        EXPECT_EQ(missile->calcFlag, c.reports);
        engine->destroy(probe->gameObject());
        engine->destroy(missile->gameObject());
        frames(1);
    }
}

// A paused frame covers no distance, so a target 10 away is out of reach. Once time runs again the
// look ahead is over 130 units and the hit is reported, still just once.
TEST_F(FighterMissiles, ReportNothingWhilePaused) {
    frames(1);
    engine->time().setTimeScale(0);
    frames(1);
    auto [missile, probe] = range(10);
    frames(30);
    EXPECT_EQ(probe->healthCalcs, 0);
    engine->time().setTimeScale(1);
    frames(2);
    EXPECT_EQ(probe->healthCalcs, 1);
}

TEST_F(FighterMissiles, OnAFrameOfNoTimeLookEightTenthsOfAUnitAhead) {
    struct Case {
        float distance;
        bool reports;
    };
    for (Case c : {Case{0.79f, true}, Case{0.81f, false}}) {
        SCOPED_TRACE(c.distance);
        frames(1);
        auto [missile, probe] = range(c.distance);
        // A frame of zero length leaves speed × time at 0, so this reaches the smallest look
        // ahead, 0.8, with 0.79 just inside it and 0.81 just outside.
        engine->runFrame(0);
        EXPECT_EQ(probe->healthCalcs, c.reports ? 1 : 0);
        engine->destroy(probe->gameObject());
        engine->destroy(missile->gameObject());
        frames(1);
    }
}
