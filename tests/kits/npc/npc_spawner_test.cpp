// The spawner keeps to its limits and frees a slot at a death; without a template or points it
// says so once and makes nothing. The body-removal component removes its object after its stay.

#include "kits/npc/npc_spawner.h"
#include "kits/npc/npc_body_removal.h"
#include "kits/npc/npc_fixture.h"

using namespace kestrel;

namespace {

// Builds spawners in code and checks how many soldiers they make, what they log when they cannot
// work, and when a body is removed. spawner() assembles one with its points as children, and the
// tests then let game time run and read its counters, the scene and the log. The short spawn
// interval gives about ten chances a second, so a count that stays low shows a limit at work and
// not a lack of time.
class NpcSpawnerTest : public NpcTest {
protected:
    NpcSpawner& spawner(const char* templateName, int points, int maxAlive, int totalLimit) {
        Engine::Construction construction(*engine);
        GameObject& object = engine->createObject("Spawner");
        auto& made = object.addComponent<NpcSpawner>();
        made.npcTemplate.name = templateName;
        made.maxAlive = maxAlive;
        made.totalLimit = totalLimit;
        made.spawnInterval = 0.1f;
        for (int n = 0; n < points; ++n) {
            GameObject& point = engine->createObject("Point", &object.transform());
            // Points stand 3 apart at x = 0, 3, 6 and so on, so two soldiers made at different
            // points cannot share a position.
            point.transform().setPosition({float(n * 3), 0, 10});
            made.spawnPoints.emplace_back(&point.transform());
        }
        construction.finish();
        return made;
    }
};

}  // namespace

TEST_F(NpcSpawnerTest, ItKeepsItsLimitAndADeathFreesASlot) {
    ground();
    buildMesh();
    NpcSpawner& maker = spawner("Soldier", 3, 2, 4);
    seconds(1);
    EXPECT_EQ(maker.aliveCount(), 2);
    EXPECT_EQ(maker.spawnedCount(), 2);
    std::vector<NpcBrain*> made = engine->findObjectsOfType<NpcBrain>();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0]->spawned);
    EXPECT_EQ(made[0]->spawner.get(), &maker);
    EXPECT_NE(made[0]->transform().position(), made[1]->transform().position())
        << "the points are used in turn";
    for (int death = 0; death < 3; ++death) {
        NpcBrain* victim = nullptr;
        // A dead soldier's brain may still be found but is disabled, hence the enabled() check.
        // The last enabled brain found becomes the victim.
        for (NpcBrain* brain : engine->findObjectsOfType<NpcBrain>())
            if (brain->enabled()) victim = brain;
        ASSERT_NE(victim, nullptr);
        victim->gameObject().getComponent<CharacterDamage>()->ApplyDamage(
            500, {0, 0, 1}, {}, nullptr, true, false, false, nullptr, 0);
        // This second lets the replacement arrive. With 2 alive and a total of 4, the deaths give
        // 3 spawned and 2 alive, then 4 and 2, then 4 and 1, because the total is used up.
        seconds(1);
    }
    EXPECT_EQ(maker.spawnedCount(), 4) << "never more than its total";
    EXPECT_EQ(maker.aliveCount(), 1);
}

TEST_F(NpcSpawnerTest, WithoutATemplateOrPointsItSaysSoOnceAndSpawnsNothing) {
    struct Case {
        const char* templateName;
        int points;
        const char* says;
    };
    for (const Case& c : {Case{"", 2, "no NPC template"}, Case{"Soldier", 0, "no spawn points"}}) {
        SCOPED_TRACE(c.says);
        log().clear();
        NpcSpawner& maker = spawner(c.templateName, c.points, 3, -1);
        seconds(1);
        EXPECT_EQ(maker.spawnedCount(), 0);
        // Counts every warning in the log, which is why it is cleared before each case; any
        // unrelated warning would fail this too.
        EXPECT_EQ(log().count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log().contains(c.says));
        // The old spawner goes, and a frame passes, before the next case builds its own.
        engine->destroy(maker.gameObject());
        frames(1);
    }
}

TEST_F(NpcSpawnerTest, ATemplateThatCannotBeReadStopsItAfterOneLine) {
    NpcSpawner& maker = spawner("NoSuchSoldier", 2, 3, -1);
    seconds(1);
    EXPECT_EQ(maker.spawnedCount(), 0);
    // A failed template is logged as an error, unlike the warnings for missing settings. One line
    // after about ten intervals shows that it stopped trying.
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
}

TEST_F(NpcSpawnerTest, TheBodyRemovalRemovesItsObjectAfterItsStayOnlyWhileEnabled) {
    GameObject& kept = engine->createObject("Kept");
    auto& off = kept.addComponent<NpcBodyRemoval>();
    off.stayTime = 0.5f;
    off.setEnabled(false);
    GameObject& removed = engine->createObject("Removed");
    auto& on = removed.addComponent<NpcBodyRemoval>();
    on.setEnabled(false);
    on.setEnabled(true);
    // With a stay of 1 second the object must still exist at 0.8 s and be gone at 1.2 s. The
    // disabled one has a stay of 0.5 s and outlives both checks.
    on.setStayTime(1);  // set after enabling, as the deaths do
    // A Ref tests false once its object is destroyed, so it can be asked after the removal, where
    // a plain pointer would dangle.
    Ref<GameObject> keptRef = &kept, removedRef = &removed;
    seconds(0.8f);
    EXPECT_TRUE(removedRef);
    seconds(0.4f);
    EXPECT_FALSE(removedRef);
    EXPECT_TRUE(keptRef);
}
