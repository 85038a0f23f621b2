// The turret: aiming on both axes, the barrel's elevation limits, the firing tests of each mode,
// the shell's "SetFlag", the mode set by name or number in a scene, and a turret without its
// aiming nodes.

#include "enemies/aitankheadybehaviour.h"
#include "platform/core/messages.h"
#include "vehicle_fixture.h"

using namespace kestrel;

namespace {

using AIType = AITankHeadyBehaviour::AIType;

// Tests place the player first and then the turret, and adjust the gun's fields before the first
// frame runs. Each gun keeps its own shot counter, which is what most checks read.
class Turrets : public VehicleTest {
protected:
    // A turret at the origin facing +z: the barrel pivots 1 unit up, its tip 2 units out; the yaw
    // pivot sits at the barrel's height.
    AITankHeadyBehaviour& turret(AIType mode, bool withNodes = true) {
        // node() sets the position after parenting, and the coordinates here are world ones: the
        // tip at {0, 1, 2} lies 2 units ahead of the barrel at {0, 1, 0}, not 1 unit above it.
        GameObject& base = node("Turret", {0, 0, 0});
        GameObject& barrel = node("Canon", {0, 1, 0}, &base.transform());
        GameObject& tip = node("CanonSP", {0, 1, 2}, &barrel.transform());
        GameObject& pivot = node("GyroBase", {0, 1, 0}, &base.transform());
        // These two have no parent, so they outlive the turret; a test that builds several turrets
        // has to destroy them by name.
        GameObject& gyro = node("Gyro", {0, 1, 0});
        GameObject& marker = node("HGyro", {0, 1, 0});
        auto& gun = base.addComponent<AITankHeadyBehaviour>();
        gun.currentType = mode;
        gun.canon = &barrel.transform();
        gun.canonSP = &tip.transform();
        if (withNodes) {
            gun.gyroBase = &pivot.transform();
            gun.gyro = &gyro.transform();
            gun.h_Gyro = &marker.transform();
        }
        // Both names refer to templates registered by VehicleTest; its "Shell" carries the
        // MessageProbe that records SetFlag.
        gun.tankShell.name = "Shell";
        gun.shotFlame.name = "Flash";
        return gun;
    }
    // 90 is level, less is raised and more is lowered: 70 means 20 degrees above the horizon, 100
    // means 10 below. The tip is the barrel's child, so its forward follows the barrel.
    static float elevation(const AITankHeadyBehaviour& gun) {
        return math::angle(gun.transform().up(), gun.canonSP->forward());
    }
};

}  // namespace

TEST_F(Turrets, AggressiveFiresEveryFiveSecondsOnceOnTarget) {
    player({10, 0, 25});
    AITankHeadyBehaviour& gun = turret(AIType::Aggressive);
    // Sixteen seconds has room for shots near 5, 10 and 15 seconds, but not for a fourth near 20.
    std::vector<float> times = timesOf([&] { return gun.shotsFired(); }, 16);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 5, 0.05f);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 5 - 1e-3f);
    EXPECT_TRUE(gun.h_Aimed && gun.v_Aimed);
    EXPECT_EQ(countNamed("Flash"), 3);
    // Turned toward the player (within the random offset of 2 units).
    Vector3 toPlayer{10, 0, 25};
    // The player is 26.9 units away, where 2 units sideways make about 4.3 degrees; 6 leaves some
    // slack.
    EXPECT_LT(math::angle(gun.transform().forward(), toPlayer), 6);
}

TEST_F(Turrets, EachShellGetsSetFlagFalse) {
    player({0, 0, 20});
    AITankHeadyBehaviour& gun = turret(AIType::Aggressive);
    engine->runSeconds(5.5);
    // Guards the lookup below, which would dereference null if no shell had been made.
    ASSERT_EQ(gun.shotsFired(), 1);
    auto* shell = engine->find("Shell")->getComponent<MessageProbe>();
    EXPECT_EQ(shell->setFlags, 1);
    // The probe starts with lastFlag true, so false can only have come with the message.
    EXPECT_FALSE(shell->lastFlag);
}

TEST_F(Turrets, IdleAtFortyOneUnitsAimsButHoldsAndFiresAtOnceWhenThePlayerStepsIn) {
    GameObject& target = player({0, 0, 41});
    AITankHeadyBehaviour& gun = turret(AIType::Idle);
    gun.randomOffset = 0;
    engine->runSeconds(8);
    EXPECT_EQ(gun.shotsFired(), 0);
    EXPECT_TRUE(gun.h_Aimed && gun.v_Aimed) << "aims all along";
    EXPECT_GT(gun.shotTimeCounter, 5);
    // The direction stays the same, so the aim still holds, and the counter is already past 5:
    // only the distance kept the turret from firing.
    target.transform().setPosition({0, 0, 39});
    frames(2);  // the physics world takes up the move at its next step
    EXPECT_EQ(gun.shotsFired(), 1);
    EXPECT_LT(gun.shotTimeCounter, 0.1f);
}

TEST_F(Turrets, TheLineOfFireMustFirstMeetSomethingOtherThanTerrain) {
    struct Case {
        const char* what;
        AIType mode;
        const char* blockerTag;  // null: nothing between
        bool solidPlayer;
        float playerDistance;
        bool fires;
    };
    // A player that isn't solid has no collider: the turret can still aim at it, but its ray finds
    // nothing to hit.
    const Case cases[] = {
        {"idle, clear line", AIType::Idle, nullptr, true, 30, true},
        {"idle, terrain in the way", AIType::Idle, "Terrain", true, 30, false},
        {"idle, a building in the way", AIType::Idle, "Untagged", true, 30, true},
        {"idle, the ray meets nothing", AIType::Idle, nullptr, false, 30, false},
        {"guarder, far and clear", AIType::Guarder, nullptr, true, 80, true},
        {"guarder, terrain in the way", AIType::Guarder, "Terrain", true, 80, false},
        {"guarder, the ray meets nothing", AIType::Guarder, nullptr, false, 80, false},
        {"patrol does nothing", AIType::Patrol, nullptr, true, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& target = player({0, 0, c.playerDistance}, c.solidPlayer);
        // The wall fills z 14.5 to 15.5 and y -4 to 6, across the level line from the tip at z = 2
        // to the player at 30 or 80.
        GameObject* blocker =
            c.blockerTag ? &box("Wall", {0, 1, 15}, {20, 10, 1}, c.blockerTag) : nullptr;
        AITankHeadyBehaviour& gun = turret(c.mode);
        gun.randomOffset = 0;
        engine->runSeconds(6);
        EXPECT_EQ(gun.shotsFired() > 0, c.fires);
        // All cases share one engine, so each clears its objects away, or the next would find
        // duplicates by name. The blocker may be null.
        for (GameObject* gone :
             {&target, blocker, &gun.gameObject(), engine->find("Gyro"), engine->find("HGyro")})
            if (gone) engine->destroy(*gone);
        frames(1);
    }
}

TEST_F(Turrets, PatrolModeLeavesTheTurretStill) {
    player({20, 0, 20});
    AITankHeadyBehaviour& gun = turret(AIType::Patrol);
    engine->runSeconds(3);
    // The identity rotation. The player stands 45 degrees to the side, so any aiming would show
    // here.
    EXPECT_EQ(gun.transform().rotation(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(gun.shotTimeCounter, 0);
}

TEST_F(Turrets, OnDamageSwitchesToGuarderForGood) {
    player({0, 0, 30});
    AITankHeadyBehaviour& gun = turret(AIType::Patrol);
    frames(1);
    EXPECT_TRUE(callOperation(gun, "OnDamage"));
    EXPECT_EQ(gun.currentType, AIType::Guarder);
    // Patrol left the counter at 0, so the full wait starts with the switch and 6 seconds hold
    // exactly one shot.
    engine->runSeconds(6);
    EXPECT_EQ(gun.shotsFired(), 1);
}

TEST_F(Turrets, TheBarrelStaysBetweenSeventyAndAHundredDegreesFromUp) {
    struct Case {
        const char* what;
        Vector3 player;
        float nearLimit;
    };
    // Seen from the barrel's height, the first player is within a degree of straight up and the
    // second about 176 degrees from up, both far outside the limits.
    const Case cases[] = {{"straight above", {0, 60, 0.5f}, 70}, {"far below", {0, -80, 5}, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& target = player(c.player);
        AITankHeadyBehaviour& gun = turret(AIType::Aggressive);
        gun.randomOffset = 0;
        // Starting at the opposite ends of the range lets the first frame replace both values.
        float lowest = 180, highest = 0;
        // Sampling every frame also catches a barrel that passes a limit briefly and then returns.
        for (int frame = 0; frame < 1200; ++frame) {
            engine->runFrame();
            lowest = std::min(lowest, elevation(gun));
            highest = std::max(highest, elevation(gun));
        }
        EXPECT_GE(lowest, 70 - 0.01f);
        EXPECT_LE(highest, 100 + 0.01f);
        // A barrel that never moved would stay level at 90 and pass the two range checks, but not
        // this one.
        EXPECT_NEAR(elevation(gun), c.nearLimit, 0.5f);
        for (GameObject* gone :
             {&target, &gun.gameObject(), engine->find("Gyro"), engine->find("HGyro")})
            engine->destroy(*gone);
        frames(1);
    }
}

TEST_F(Turrets, WithoutItsAimingNodesATurretSaysWhichAndIdles) {
    player({0, 0, 20});
    AITankHeadyBehaviour& gun = turret(AIType::Aggressive, false);
    engine->runSeconds(6);
    EXPECT_TRUE(log().contains(
        R"(AITankHeadyBehaviour on "Turret": no node in gyroBase, h_Gyro, gyro; it stays idle)",
        LogLevel::Error));
    // One error after 6 seconds of frames: the fault is reported once, not on each frame.
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_EQ(gun.shotsFired(), 0);
}

TEST_F(Turrets, WithoutAPlayerNamedMainPlayerATurretIdles) {
    AITankHeadyBehaviour& gun = turret(AIType::Aggressive);
    engine->runSeconds(6);
    EXPECT_TRUE(log().contains(R"(AITankHeadyBehaviour on "Turret": no object named "MainPlayer")",
                               LogLevel::Error));
    EXPECT_EQ(gun.shotsFired(), 0);
}

TEST_F(Turrets, TheModeIsSetInAScene) {
    // The raw string keeps its quotes, so the JSON receives a string the first time and a bare
    // number the second.
    for (const char* mode : {R"("Guarder")", "3"}) {
        openScene(std::string(R"({"objects": [{"name": "T", "components": [
            {"type": "AITankHeadyBehaviour", "fields": {"currentType": )") +
                  mode + "}}]}]}");
        EXPECT_EQ(engine->findObjectOfType<AITankHeadyBehaviour>()->currentType, AIType::Guarder)
            << mode;
    }
}
