// CharacterDamage: rewards and counters hit by hit, the forbidden hit on someone already down
// (the player's, not the enemies' fire), the kill threshold below 2, backstabs, provoking the
// brain, refused damage, and both deaths: the ragdoll in place with its gun dropped and its body
// removed later, and the corpse swap posed like the living character.

#include <cmath>
#include <limits>
#include <vector>

#include "enemies/damage_dealer.h"
#include "kits/npc/npc_body_removal.h"
#include "kits/npc/npc_fixture.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

// A hit written with the damage alone, such as {130}, is a body hit, because head defaults to
// false.
struct Hit {
    float damage;
    bool head = false;
};

// One row of the damage table. The expected values are totals after all the hits of the row, not
// per hit.
struct Case {
    const char* name;
    float hitPoints;
    std::vector<Hit> hits;
    bool playerBehind;
    float hitPointsAfter;
    int headShots, bodyShots, kills;
    float coinsEach;  // added to both "CoinCollectedEnm" and "CoinCollected"
    bool peopleKill;
};

// Adds nothing to NpcTest; it gives these tests a suite name of their own.
class CharacterDamageTest : public NpcTest {};

}  // namespace

// Each row makes a fresh character, applies its hits in order with no attacker's transform, and
// compares the hit points, the static counters and both coin totals. To add a rule, add a row:
// nothing carries over from one to the next.
TEST_F(CharacterDamageTest, HitsPayCountAndKillAsTheTableSays) {
    // Some rows worked out. Body hits of 60, 60 and 5 take 125 from 500 and leave 375; the first
    // pays nothing and the other two 50 each, so 2 body shots and 100 coins. A backstab of 10
    // takes 320, 32 times its damage, and leaves 180. A hit of 98.5 leaves 1.5, below 2, and
    // counts as a kill; 1 more leaves 0.5 and counts a second one. A head hit pays only when its
    // damage is more than the hit points, so 101 at 100 pays and 100 does not.
    const Case cases[] = {
        {"a body hit of 130 at 100", 100, {{130}}, false, 0, 0, 1, 1, 50, false},
        {"a head hit of 100 at 100 is not more", 100, {{100, true}}, false, 0, 0, 0, 1, 0, false},
        {"a head hit of 101 at 100", 100, {{101, true}}, false, 0, 1, 0, 1, 100, false},
        {"two body hits of 60 at 500", 500, {{60}, {60}}, false, 380, 0, 1, 0, 50, false},
        {"every later body hit pays again",
         500,
         {{60}, {60}, {5}},
         false,
         375,
         0,
         2,
         0,
         100,
         false},
        {"a backstab of 10 at 500", 500, {{10}}, true, 180, 0, 0, 0, 0, false},
        {"a hit at exactly 0", 0, {{10}}, false, 0, 0, 0, 0, 0, true},
        {"rewards still apply at 0", 0, {{120}}, false, 0, 0, 1, 0, 50, true},
        {"1.5 left kills, 1 more kills again",
         100,
         {{98.5f}, {1}},
         false,
         0.5f,
         0,
         1,
         2,
         50,
         false},
        {"a head hit that does not exceed wears down",
         100,
         {{50, true}},
         false,
         50,
         0,
         0,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        // The two totals start apart, at 0 and 10, so a reward that overwrote CoinCollected
        // instead of adding to it would show.
        engine->profile().setFloat("CoinCollectedEnm", 0);
        engine->profile().setFloat("CoinCollected", 10);
        CharacterDamage& target = character("Target", c.hitPoints);
        target.AIComponent->playerIsBehind = c.playerBehind;
        for (const Hit& hit : c.hits)
            target.ApplyDamage(hit.damage, {0, 0, 1}, {0, 0, -5}, nullptr, true, false, hit.head,
                               nullptr, 0);
        EXPECT_FLOAT_EQ(target.hitPoints, c.hitPointsAfter);
        EXPECT_EQ(GameManager::HeadShots, c.headShots);
        EXPECT_EQ(GameManager::BodyShots, c.bodyShots);
        EXPECT_EQ(GameManager::EnemiesKill, c.kills);
        EXPECT_EQ(GameManager::PeopleKill, c.peopleKill);
        EXPECT_FLOAT_EQ(coins("CoinCollectedEnm"), c.coinsEach);
        EXPECT_FLOAT_EQ(coins("CoinCollected"), 10 + c.coinsEach);
        // The next row uses the name Target again, so this one is destroyed and a frame run before
        // it is made.
        engine->destroy(target.gameObject());
        frames(1);
    }
}

TEST_F(CharacterDamageTest, ABackstabWritesBothLinesOrOneWithoutSlowMotion) {
    CharacterDamage& target = character("Target", 500);
    target.AIComponent->playerIsBehind = true;
    target.ApplyDamage(1, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0);
    EXPECT_TRUE(log().contains("player shot"));
    EXPECT_TRUE(log().contains("dead person"));
    // Without this the first hit's "dead person" line would still be in the log and fail the last
    // check.
    log().clear();
    target.sloMoBackstab = false;
    target.ApplyDamage(1, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0);
    EXPECT_TRUE(log().contains("player shot"));
    EXPECT_FALSE(log().contains("dead person"));
}

TEST_F(CharacterDamageTest, ThePlayerProvokesOnlyBelow65PercentOfTheStart) {
    playercontroller& shooter = player({0, 0, -10});
    CharacterDamage& target = character("Target", 100);
    frames(1);
    NpcBrain& brain = *target.AIComponent;
    Transform& from = shooter.transform();
    target.ApplyDamage(30, {0, 0, 1}, from.position(), &from, true, false, false, nullptr, 0);
    // What counts is the health the hit finds, not what it leaves. The first hit takes 100 to 70;
    // this one arrives at 70 %, above the limit, and leaves 60. The third arrives at 60 % and
    // provokes.
    target.ApplyDamage(10, {0, 0, 1}, from.position(), &from, true, false, false, nullptr, 0);
    EXPECT_FALSE(brain.alreadyDamaged) << "the second hit came at 70 %";
    target.ApplyDamage(10, {0, 0, 1}, from.position(), &from, true, false, false, nullptr, 0);
    EXPECT_TRUE(brain.alreadyDamaged);
    EXPECT_TRUE(brain.playerAttacked);
    EXPECT_EQ(brain.target.get(), &from);
    // The player is a target without an NpcBrain, so this must stay empty; the faction test below
    // expects the attacker's brain here.
    EXPECT_EQ(brain.targetBrain.get(), nullptr);
}

TEST_F(CharacterDamageTest, AnNpcOfAnotherFactionProvokesOneOfTheSameDoesNot) {
    for (int theirFaction : {1, 2}) {
        SCOPED_TRACE(theirFaction);
        CharacterDamage& target = character("Target", 50, 1);
        // With 50 of 100 left the target is already under the 65 % limit, so only the attacker's
        // faction decides whether it is provoked.
        target.initialHitPoints = 100;  // already worn down
        CharacterDamage& attacker = character("Attacker", 100, theirFaction);
        // Set explicitly so that the copy in targetEyeHeight can be checked.
        attacker.AIComponent->eyeHeight = 1.4f;
        Transform& from = attacker.transform();
        target.ApplyDamage(5, {}, from.position(), &from, false, false, false, nullptr, 0);
        NpcBrain& brain = *target.AIComponent;
        EXPECT_EQ(brain.alreadyDamaged, theirFaction == 2);
        if (theirFaction == 2) {
            EXPECT_EQ(brain.target.get(), &from);
            EXPECT_EQ(brain.targetBrain.get(), attacker.AIComponent.get());
            EXPECT_FLOAT_EQ(brain.targetEyeHeight, 1.4f);
        }
        EXPECT_FALSE(brain.playerAttacked);
    }
}

TEST_F(CharacterDamageTest, TheEnemiesFireOnABodyAlreadyDownIsNoForbiddenHit) {
    // A soldier down at 0 hit points, its body a capsule on its root (no parts), and a rival's
    // gun aimed at it: the shot stops on the body and fails nothing.
    CharacterDamage& down = character("Down", 0);
    {
        // The inner block ends this construction before the rival's begins.
        Engine::Construction construction(*engine);
        down.transform().setPosition({0, 1, 6});
        down.gameObject().addComponent<CapsuleCollider>();
        construction.finish();
    }
    Engine::Construction construction(*engine);
    GameObject& shooter = engine->createObject("Rival");
    shooter.transform().setPosition({0, 1, 0});
    auto& gun = shooter.addComponent<NpcAttack>();
    gun.accuracy = 1;
    construction.finish();
    frames(2);
    // The shot must really go off, or the zeros checked below would prove nothing.
    ASSERT_TRUE(gun.fireAt({0, 1, 6}, {}));
    EXPECT_EQ(gun.shotsLanded(), 0) << "a body already down takes no NPC shot";
    EXPECT_FALSE(GameManager::PeopleKill);
    EXPECT_EQ(GameManager::EnemiesKill, 0);

    // The same hit handed over by a soldier or a vehicle, and by anyone else.
    struct Case {
        // This local Case hides the one of the damage table. It pairs a dealer with whether its
        // hit on a body at 0 counts as forbidden.
        DamageDealer dealer;
        bool forbidden;
    };
    for (Case c : {Case{DamageDealer::Npc, false}, Case{DamageDealer::Vehicle, false},
                   Case{DamageDealer::PlayerFirearm, true}, Case{DamageDealer::Other, true}}) {
        SCOPED_TRACE(dealerName(c.dealer));
        // The flag is static and would keep a true from an earlier case, so it is cleared before
        // each hit.
        GameManager::PeopleKill = false;
        // ApplyDamage has no parameter for the dealer; the scope object supplies it, so it must be
        // alive when the call is made.
        DamageDealerScope dealer(c.dealer);
        down.ApplyDamage(40, {}, shooter.transform().position(), &shooter.transform(), true, false,
                         false, nullptr, 0);
        EXPECT_EQ(GameManager::PeopleKill, c.forbidden);
        EXPECT_FLOAT_EQ(down.hitPoints, 0);
    }
}

TEST_F(CharacterDamageTest, ADamageThatIsNotANumberIsRefusedWithOneLine) {
    CharacterDamage& target = character("Target", 100);
    // Subtracting NaN would leave the hit points NaN, and comparisons such as "below 2" are false
    // for NaN, so the character could no longer be killed. Infinity would take them to minus
    // infinity.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), INFINITY}) {
        log().clear();
        target.ApplyDamage(bad, {0, 0, 1}, {}, nullptr, true, false, true, nullptr, 0);
        target.ApplyDamage(bad, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0);
        // The log is cleared for each bad value, and each is tried once on the head and once on
        // the body, which makes two lines.
        EXPECT_EQ(log().count(LogLevel::Warning), 2u) << "one line per refused hit";
    }
    EXPECT_FLOAT_EQ(target.hitPoints, 100);
    EXPECT_FLOAT_EQ(target.damagecout, 0);
    EXPECT_EQ(GameManager::HeadShots + GameManager::BodyShots + GameManager::EnemiesKill, 0);
    EXPECT_FLOAT_EQ(coins("CoinCollected"), 0);
}

TEST_F(CharacterDamageTest, ARagdollDiesInPlaceDropsItsGunAndIsRemovedAfterItsStay) {
    ground();
    buildMesh();
    NpcBrain& brain = soldier("Soldier", {0, 0, 0}, 0);
    auto& damage = *brain.gameObject().getComponent<CharacterDamage>();
    damage.bodyStayTime = 2;
    frames(2);
    // Without this an empty list would let both loops over the bones pass with nothing checked.
    ASSERT_GE(damage.bodies.size(), 10u);
    for (const Ref<Rigidbody>& bone : damage.bodies)
        EXPECT_TRUE(bone->isKinematic) << "a living rig is animated";
    ASSERT_TRUE(damage.gunObj);
    EXPECT_TRUE(damage.gunObj->gameObject().activeSelf());

    // This reference turns empty once the object is destroyed, which is how the end of the test
    // sees the removal. The plain pointers and references taken from the soldier may be used only
    // before that.
    Ref<GameObject> body = &brain.gameObject();
    Transform* head = brain.transform().find("Chest/Head");
    ASSERT_NE(head, nullptr);
    // The hit goes in through the head's own LocationDamage, not the character, so this also
    // checks that a body part passes on the damage and the head flag.
    head->gameObject().getComponent<LocationDamage>()->ApplyDamage(250, {0, 0, 1}, {0, 1.6f, -10},
                                                                   nullptr, true, false, true);
    EXPECT_EQ(GameManager::EnemiesKill, 1);
    EXPECT_EQ(GameManager::HeadShots, 1);
    // No frame has run since the hit: the brain, its agent, its attack and its place in the
    // registry must all be given up within the damage call itself.
    EXPECT_FALSE(brain.enabled());
    EXPECT_FALSE(brain.agent->enabled());
    EXPECT_FALSE(brain.attack->enabled());
    EXPECT_FALSE(engine->subsystem<NpcRegistry>().isRegistered(brain));
    float headStart = head->position().y;

    frames(10);
    for (const Ref<Rigidbody>& bone : damage.bodies)
        EXPECT_FALSE(bone->isKinematic) << "the bones went physical";
    EXPECT_FALSE(damage.gunObj->gameObject().activeSelf());
    GameObject* gun = damage.gunInst.get();
    ASSERT_NE(gun, nullptr) << "the gun dropped as a loose object";
    auto* gunCollider = gun->getComponent<Collider>();
    // The gun drops right beside the body, so each of the soldier's colliders has to ignore it, or
    // the two would push each other apart.
    for (Collider* own : brain.colliders)
        EXPECT_TRUE(physics().isIgnoringCollision(*own, *gunCollider));
    EXPECT_GT(head->gameObject().getComponent<Rigidbody>()->velocity().z, 0)
        << "the hit bone was pushed along the shot";

    // The stay is 2 s. Ten frames and this second come to about 1.2 s, so the body is still there;
    // the 1.5 s after it bring the total to about 2.7 s, and it is gone.
    seconds(1);
    EXPECT_LT(head->position().y, headStart - 0.3f) << "it falls";
    EXPECT_TRUE(body) << "still there within its stay time";
    seconds(1.5f);
    EXPECT_FALSE(body) << "removed after its stay time";
}

TEST_F(CharacterDamageTest, ACorpseSwapPosesTheCorpseLikeTheCharacterAndRemovesTheCharacter) {
    ground();
    CharacterDamage& guard = character("Guard", 100);
    guard.deadReplacement.name = "SoldierCorpse";
    guard.removeBody = true;
    guard.bodyStayTime = 3;
    guard.transform().setPosition({2, 0, 3});
    guard.transform().setRotation(math::fromEuler(0, 30, 0));
    // A posed skeleton of plain nodes: the chest leans, the head turns.
    GameObject& chest = engine->createObject("Chest", &guard.transform());
    // The node names matter: the corpse is searched below for Chest and Chest/Head, and those
    // nodes must have taken on this pose.
    chest.transform().setLocalPosition({0, 1.1f, 0.1f});
    chest.transform().setLocalRotation(math::fromEuler(20, 0, 0));
    GameObject& headNode = engine->createObject("Head", &chest.transform());
    headNode.transform().setLocalPosition({0, 0.45f, 0});
    headNode.transform().setLocalRotation(math::fromEuler(0, 40, 0));
    frames(1);
    Ref<GameObject> living = &guard.gameObject();
    // The pose is copied out as values before the hit, because the living nodes go with the
    // character.
    Vector3 chestAt = chest.transform().position();
    Quaternion headTurn = headNode.transform().rotation();

    guard.ApplyDamage(150, {0, 0, 1}, {2, 1, -7}, nullptr, true, false, false, nullptr, 0);
    EXPECT_EQ(GameManager::EnemiesKill, 1);
    // The corpse must exist as soon as the damage call returns. guard may still be read here, but
    // not after the frames below, which remove its object.
    Transform* corpse = guard.dead.get();
    ASSERT_NE(corpse, nullptr);
    Transform* corpseChest = corpse->find("Chest");
    Transform* corpseHead = corpse->find("Chest/Head");
    ASSERT_TRUE(corpseChest && corpseHead);
    EXPECT_LT(glm::distance(corpseChest->position(), chestAt), 1e-4f);
    EXPECT_LT(math::angle(corpseHead->rotation(), headTurn), 0.01f);
    auto* removal = corpse->gameObject().getComponent<NpcBodyRemoval>();
    ASSERT_NE(removal, nullptr);
    EXPECT_TRUE(removal->enabled());
    EXPECT_FLOAT_EQ(removal->stayTime, 3);
    EXPECT_EQ(guard.RemoveBodyComponent.get(), removal);

    frames(2);
    EXPECT_FALSE(living) << "the character is gone, the corpse stays";
    // attackDir2.x is 0: the chest is pushed away from the attacker.
    Vector3 push = corpseChest->gameObject().getComponent<Rigidbody>()->velocity();
    // The shot came from z = -7 and the guard stood at z = 3, so away from the attacker is towards
    // positive z.
    EXPECT_GT(push.z, 0.3f);
    Ref<GameObject> corpseObject = &corpse->gameObject();
    // Just longer than the stay of 3 s that the corpse took over from the guard.
    seconds(3.2f);
    EXPECT_FALSE(corpseObject) << "the corpse goes after its stay time";
}

TEST_F(CharacterDamageTest, WithoutACorpseTemplateTheDeadCharacterStaysFrozen) {
    CharacterDamage& guard = character("Guard", 100);
    frames(1);
    guard.ApplyDamage(150, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0);
    frames(2);
    // With no corpse to take its place the body stays active in the scene, yet it must leave the
    // registry like the other dead.
    EXPECT_TRUE(guard.gameObject().activeInHierarchy());
    EXPECT_EQ(guard.dead.get(), nullptr);
    EXPECT_FALSE(engine->subsystem<NpcRegistry>().isRegistered(*guard.AIComponent));
}
