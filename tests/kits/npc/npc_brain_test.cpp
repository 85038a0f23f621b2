// The NPC brain in small scenes: it sees and shoots the player through an open door and not
// through a wall, fights an NPC of another faction, hears the player's rifle fire behind it,
// takes cover after a hit, patrols, and without a navigation mesh fights from where it stands.

#include "kits/npc/npc_fixture.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/fpsweaponinputcontroller.h"
#include "player/genericshooter.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

// Plays short scripted scenes with soldiers, the player and civilians, then checks which target a
// brain chose, whether it fired and where it ended up. Soldiers come from content templates, and
// game time advances by counted frames, 60 to a second. Whether buildMesh() runs after the ground
// and boxes are placed decides if the characters can walk or must fight from where they stand.
// Positions and yaws are picked so that one sense or rule settles the outcome: yaw 0 faces +z, 90
// faces +x and 180 faces -z.
class NpcBrainTest : public NpcTest {
protected:
    // A wall across z = 0 from x = -10 to 10 with a door 2 wide at x = 0.
    void wallWithDoor() {
        // Each half is 9 wide and centred 5.5 from the middle, so it spans 1 to 10 on its side and
        // leaves x = -1 to 1 open. The final false makes it an obstacle, not ground.
        block("Wall West", {-5.5f, 1.5f, 0}, {9, 3, 0.4f}, false);
        block("Wall East", {5.5f, 1.5f, 0}, {9, 3, 0.4f}, false);
    }
};

}  // namespace

TEST_F(NpcBrainTest, ItShootsThePlayerItSeesThroughAnOpenDoorAndNotThroughAWall) {
    ground();
    wallWithDoor();
    // No mesh: both stand where they are, so only sight decides.
    NpcBrain& atTheDoor = soldier("Soldier", {0, 0, -6}, 0);
    // The line from here to the player crosses z = 0 at x = 3.25, inside the east wall. From the
    // first soldier it crosses at x = 0.75, inside the door. Moving any of the three can swap
    // these results.
    NpcBrain& behindTheWall = soldier("RivalSoldier", {5, 0, -6}, 0);
    playercontroller& target = player({1.5f, 0, 6}, 180);
    seconds(3);
    EXPECT_EQ(atTheDoor.target.get(), &target.transform());
    EXPECT_GT(atTheDoor.attack->shotsFired(), 2);
    EXPECT_GT(damageTaken(target), 0) << "shots through the door land";
    EXPECT_EQ(behindTheWall.target.get(), nullptr);
    EXPECT_EQ(behindTheWall.attack->shotsFired(), 0);
    EXPECT_LT(glm::distance(atTheDoor.transform().position(), Vector3(0, 0, -6)), 0.01f)
        << "without a mesh it stands";
    // Counts log lines over all 180 frames, so a brain that repeated its message every frame would
    // push the count far past 2.
    int said = 0;
    for (const LogLine& line : log().lines())
        said += line.text.find("no navigation mesh under it") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 2) << "once per brain";
}

TEST_F(NpcBrainTest, NpcsOfTwoFactionsFightUntilOneDies) {
    ground();
    buildMesh();
    NpcBrain& red = soldier("Soldier", {-8, 0, 0}, 90);
    NpcBrain& blue = soldier("RivalSoldier", {8, 0, 0}, 270);
    frames(30);
    EXPECT_EQ(red.target.get(), &blue.transform());
    EXPECT_EQ(red.targetBrain.get(), &blue);
    EXPECT_EQ(blue.target.get(), &red.transform());
    // Steps a second at a time and stops at the first kill, with 30 seconds as the limit. Running
    // out of time is not a failure here; the check on EnemiesKill after the loop reports it.
    for (int second = 0; second < 30 && GameManager::EnemiesKill == 0; ++second)
        seconds(1);
    EXPECT_GE(GameManager::EnemiesKill, 1);
    EXPECT_TRUE(!red.enabled() || !blue.enabled());
    EXPECT_EQ(engine->subsystem<NpcRegistry>().liveCount(), 1u);
    // Death disables the brain, so the one still enabled is the survivor. The extra 30 frames give
    // it time to drop the dead target.
    NpcBrain& winner = red.enabled() ? red : blue;
    frames(30);
    EXPECT_EQ(winner.target.get(), nullptr) << "a dead enemy is no target";
}

TEST_F(NpcBrainTest, ItTurnsOnThePlayerItHearsFiringBehindIt) {
    ground();
    buildMesh();
    // The guard faces +z while the player stands 12 units behind it at -z, so sight cannot explain
    // a turn and the shots have to.
    NpcBrain& guard = soldier("Soldier", {0, 0, 0}, 0);
    playercontroller& shooter = player({0, 0, -12}, 180);  // firing away from the guard
    auto* buttons = shooter.gameObject().getComponent<FPSWeaponInputController>();
    ASSERT_NE(buttons, nullptr) << "the player template carries what the enemies hear";
    seconds(1);
    auto* rifle = engine->findObjectOfType<genericShooter>();
    ASSERT_NE(rifle, nullptr) << "the rifle is out";
    EXPECT_EQ(guard.target.get(), nullptr) << "behind it and quiet";
    EXPECT_FALSE(buttons->playerIsFiring());
    // Read before the trigger is held, so that the later comparison shows rounds leaving the
    // magazine.
    const int loaded = rifle->currentammo;
    auto trigger = std::make_unique<ScriptedInput>();
    // Fire1 is held for 2 seconds from now. The checks fall at 0.5 s, in mid burst, at 2 s, as it
    // ends, and at 4 s, well after the last shot.
    trigger->hold(ScriptedInput::At::time(engine->time().unscaledTime()),
                  ScriptedInput::For::seconds(2), "Fire1");
    engine->input().addSource(std::move(trigger));
    seconds(0.5f);
    EXPECT_LT(rifle->currentammo, loaded) << "the rifle fired";
    EXPECT_TRUE(buttons->playerIsFiring());
    seconds(1.5f);
    EXPECT_TRUE(guard.huntPlayer);
    // A dot product above 0.9 means facing within about 26 degrees of straight at the player.
    EXPECT_GT(glm::dot(guard.transform().forward(), Vector3(0, 0, -1)), 0.9f) << "it turned";
    seconds(2);
    EXPECT_FALSE(buttons->playerIsFiring()) << "a second after the last shot it is quiet again";
}

TEST_F(NpcBrainTest, AfterAHitItRunsBehindTheNearestBox) {
    ground();
    block("Crate", {3, 1, 0}, {2, 2, 2});
    buildMesh();
    NpcBrain& guard = soldier("Soldier", {0, 0, 0}, 180);
    playercontroller& shooter = player({0, 0, -15}, 0);
    seconds(1);
    // The guard has to be hunting already, so that the move which follows is an answer to the hit
    // and not to first sight of the player.
    ASSERT_TRUE(guard.huntPlayer);
    auto& damage = *guard.gameObject().getComponent<CharacterDamage>();
    damage.ApplyDamage(10, {0, 0, 1}, shooter.transform().position(), &shooter.transform(), true,
                       false, false, nullptr, 0);
    seconds(3);
    EXPECT_EQ(guard.mode(), NpcBrain::Mode::Cover);
    Vector3 at = guard.transform().position();
    // The crate covers x = 2 to 4 and z = -1 to 1 and the player is at z = -15, so hiding means z
    // above 1 and an x close to 3.
    EXPECT_GT(at.z, 1) << "on the far side of the crate from the player";
    EXPECT_NEAR(at.x, 3, 1.2f);
}

TEST_F(NpcBrainTest, WithoutATargetItWalksItsPatrolPoints) {
    ground();
    buildMesh();
    GameObject& a = engine->createObject("A");
    a.transform().setPosition({6, 0, 6});
    GameObject& b = engine->createObject("B");
    b.transform().setPosition({-6, 0, 6});
    NpcBrain& walker = soldier("Soldier", {0, 0, 0}, 0);
    walker.patrolPoints = {&a.transform(), &b.transform()};
    walker.patrolWait = 0.2f;
    float nearA = 100, nearB = 100;
    // The route is about 8.5 units to A and 12 more to B, and 14 seconds leave time for both.
    // Distances are sampled every frame because the walker moves on after a 0.2 s wait, and its
    // final position would show one point at best.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        frames(1);
        nearA = std::min(nearA, glm::distance(walker.transform().position(), Vector3(6, 0, 6)));
        nearB = std::min(nearB, glm::distance(walker.transform().position(), Vector3(-6, 0, 6)));
    }
    EXPECT_LT(nearA, 0.6f);
    EXPECT_LT(nearB, 0.6f);
    EXPECT_EQ(walker.mode(), NpcBrain::Mode::Patrol);
}

TEST_F(NpcBrainTest, ACivilianNeitherFightsNorIsFought) {
    ground();
    buildMesh();
    // Red faces +x with the civilian about 6 units ahead and under 10 degrees off its line, so a
    // missing target comes from who the civilian is and not from where it stands.
    NpcBrain& red = soldier("Soldier", {-6, 0, 0}, 90);
    kestrel::GameObject* civilian = engine->instantiate("People", {0, 0, 1});
    ASSERT_NE(civilian, nullptr);
    seconds(2);
    EXPECT_EQ(red.target.get(), nullptr);
    EXPECT_EQ(red.attack->shotsFired(), 0);
    EXPECT_EQ(civilian->getComponent<NpcBrain>()->target.get(), nullptr);
}
