// Who dealt each hit and kill: every damage source names its dealer, and the receivers tally
// hits, kills, head shots and body shots per dealer, for the dump and the tests that must tell a
// player's kill from crossfire.

#include <algorithm>
#include <functional>
#include <string>

#include "enemies/blast_damage.h"
#include "enemies/damage_dealer.h"
#include "enemies/damage_sources.h"
#include "enemies/enemydamage.h"
#include "game/game_statics.h"
#include "kits/bulletcam/slow_motion_hits.h"
#include "kits/npc/npc_fixture.h"
#include "state/gamemanager.h"

using namespace kestrel;

namespace {

// Sends hits to freshly built targets through the damage helpers and then reads back what was
// recorded. The tallies are reached through DamageRecord and the kill total through GameManager;
// both outlive the target that was hit, so a test that runs several cases calls resetRunState
// before each one. A dealer is in force while its helper runs, and afterwards DamageDealerScope is
// back at Other. The same tallies are also read by name from the run-state dump.
class DamageDealerTest : public NpcTest {
protected:
    Transform& source() {
        GameObject& gun = engine->createObject("Gun");
        gun.transform().setPosition({0, 1.5f, -10});
        return gun.transform();
    }
    // Looks up a tally by its name in the dump. An unknown name records a failure and returns -1,
    // which no check here expects, so the caller's comparison fails too. std::get throws if the
    // entry does not hold an int.
    static int runValue(const std::string& name) {
        for (const RunValue& value : readRunState())
            if (value.name == name) return std::get<int>(value.value);
        ADD_FAILURE() << name << " is not in the run state";
        return -1;
    }
};

}  // namespace

// Each row hits a new soldier with 100 hit points, then the tallies of all the dealers are
// compared, not just the expected one's. A hit credited to a second dealer therefore fails as
// well.
TEST_F(DamageDealerTest, EachSourceScoresForItsOwnDealer) {
    struct Case {
        const char* name;
        bool head;
        std::function<void(GameObject&, Transform&)> hit;
        DamageDealer dealer;
        // In the order hits, kills, head shots, body shots. The knife's {1, 0, 0, 0} is a hit of
        // 40 that leaves the soldier alive.
        DealerTally tally;
    };
    const Case cases[] = {
        {"firearm, head",
         true,
         [](GameObject& o, Transform& s) { handFirearmHit(o, 50, s); },
         DamageDealer::PlayerFirearm,
         {1, 1, 1, 0}},
        {"firearm, body",
         false,
         [](GameObject& o, Transform& s) { handFirearmHit(o, 50, s); },
         DamageDealer::PlayerFirearm,
         {1, 1, 0, 1}},
        {"far shot, body",
         false,
         [](GameObject& o, Transform& s) { handSlowMotionHit(o, s); },
         DamageDealer::PlayerFirearm,
         {1, 1, 0, 1}},
        {"grenade, body",
         false,
         [](GameObject& o, Transform& s) { handPhysicalHit(o, 150, s, PhysicalHitKind::Blast); },
         DamageDealer::PlayerGrenade,
         {1, 1, 0, 1}},
        {"knife, body",
         false,
         [](GameObject& o, Transform& s) { handPhysicalHit(o, 40, s, PhysicalHitKind::Strike); },
         DamageDealer::PlayerKnife,
         {1, 0, 0, 0}},
        {"an NPC's shot, body: one hit though it lands twice",
         false,
         [](GameObject& o, Transform& s) {
             // 60 alone would not use up the 100 hit points, so the expected kill needs both
             // landings: 2 × 60 = 120. The hit count must still rise by one.
             o.getComponent<LocationDamage>()->takeNpcShot({60, {0, 0, 1}, s.position(), &s});
         },
         DamageDealer::Npc,
         {1, 1, 0, 1}},
        {"a direct call",
         false,
         [](GameObject& o, Transform& s) {
             // Nothing around this call names a dealer, so its hit and its kill go to Other.
             o.getComponent<LocationDamage>()->ApplyDamage(150, {0, 0, 1}, s.position(), &s, true,
                                                           false, false);
         },
         DamageDealer::Other,
         {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        CharacterDamage& owner = character("Soldier", 100);
        LocationDamage& location = part(owner, c.head ? "Head" : "Chest", c.head);
        c.hit(location.gameObject(), source());
        // The cast relies on the dealers being numbered from 0 to kDamageDealerCount - 1 without
        // gaps.
        for (int each = 0; each < kDamageDealerCount; ++each) {
            const auto dealer = DamageDealer(each);
            SCOPED_TRACE(dealerName(dealer));
            const DealerTally& tally = DamageRecord::of(dealer);
            const DealerTally expected = dealer == c.dealer ? c.tally : DealerTally{};
            EXPECT_EQ(tally.hits, expected.hits);
            EXPECT_EQ(tally.kills, expected.kills);
            EXPECT_EQ(tally.headShots, expected.headShots);
            EXPECT_EQ(tally.bodyShots, expected.bodyShots);
        }
        EXPECT_EQ(DamageRecord::of(c.dealer).kills, GameManager::EnemiesKill);
        // A scope left open would credit the next unnamed hit to this row's dealer.
        EXPECT_EQ(DamageDealerScope::current(), DamageDealer::Other) << "the scope ended";
        engine->destroy(owner.gameObject());
        // Destroyed objects go when a frame runs, so this clears the soldier away before the next
        // row builds another.
        frames(1);
    }
}

// The first hit leaves 50 - 30 = 20 and the second -10, which is the kill. The third must change
// neither count, although the object still exists until the next frame.
TEST_F(DamageDealerTest, APlaneTargetScoresItsKillForThePlayerOnce) {
    Engine::Construction construction(*engine);
    GameObject& object = engine->createObject("Target");
    object.setTag("Plane");
    object.addComponent<BoxCollider>();
    auto& target = object.addComponent<EnemyDamage>();
    target.hitpoints = 50;
    construction.finish();
    frames(1);
    handFirearmHit(object, 30, source());
    handFirearmHit(object, 30, source());
    handFirearmHit(object, 30, source());  // the same frame: the target is not gone yet
    const DealerTally& tally = DamageRecord::of(DamageDealer::PlayerFirearm);
    EXPECT_EQ(tally.hits, 2) << "the third found it destroyed already";
    EXPECT_EQ(tally.kills, 1);
    EXPECT_EQ(DamageRecord::playerKills(), 1);
}

TEST_F(DamageDealerTest, AVehicleWreckedByAGrenadeIsThePlayersGrenadesKill) {
    Engine::Construction construction(*engine);
    GameObject& tank = engine->createObject("Tank");
    tank.setTag("Plane");
    tank.addComponent<BoxCollider>();
    tank.addComponent<EnemyDamage>().hitpoints = 100;
    construction.finish();
    frames(1);
    handPhysicalHit(tank, 150, source(), PhysicalHitKind::Blast);
    EXPECT_EQ(DamageRecord::of(DamageDealer::PlayerGrenade).kills, 1);
    // The player's total takes in grenade kills as well as firearm kills.
    EXPECT_EQ(DamageRecord::playerKills(), 1);
}

// Nothing explodes here: dealer() is asked again after each change of owner, so it must work from
// the current owner and not from one remembered earlier. The player's blast counts as
// PlayerFirearm, not PlayerGrenade.
TEST_F(DamageDealerTest, ABlastIsTheVehiclesUnlessThePlayerLaunchedIt) {
    Engine::Construction construction(*engine);
    GameObject& player = engine->createObject("Player");
    player.setTag("Player");
    GameObject& tank = engine->createObject("Tank");
    auto& blast = engine->createObject("Blast").addComponent<BlastDamage>();
    construction.finish();
    EXPECT_EQ(blast.dealer(), DamageDealer::Vehicle) << "no owner known";
    blast.owner = &tank;
    EXPECT_EQ(blast.dealer(), DamageDealer::Vehicle);
    blast.owner = &player;
    EXPECT_EQ(blast.dealer(), DamageDealer::PlayerFirearm);
}

TEST_F(DamageDealerTest, TheDumpShowsEveryTallyAndTheResetClearsThem) {
    // of() gives access to the stored tally itself, so a test can write a count directly without
    // dealing any damage.
    DamageRecord::of(DamageDealer::PlayerFirearm).kills = 3;
    DamageRecord::of(DamageDealer::Npc).headShots = 2;
    EXPECT_EQ(runValue("DamageRecord.playerFirearm.kills"), 3);
    EXPECT_EQ(runValue("DamageRecord.npc.headShots"), 2);
    const auto values = readRunState();
    for (const char* dealer :
         {"other", "playerFirearm", "playerGrenade", "playerKnife", "npc", "vehicle"})
        for (const char* count : {"hits", "kills", "headShots", "bodyShots"}) {
            const std::string name = std::string("DamageRecord.") + dealer + "." + count;
            EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](const RunValue& value) {
                return value.name == name;
            })) << name;
        }
    // The entries must stay in the dump with the value 0; a missing one would come back from
    // runValue as -1.
    resetRunState();
    EXPECT_EQ(runValue("DamageRecord.playerFirearm.kills"), 0);
    EXPECT_EQ(runValue("DamageRecord.npc.headShots"), 0);
}
