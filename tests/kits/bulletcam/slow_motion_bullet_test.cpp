// The slow-motion bullet from its real template against real colliders: the slowed flight and
// its camera, what a hit hands to the receivers of both kinds, the time scale coming back
// after a hit, a miss, or an early end, and a thin wall that a long step must not skip.

#include "kits/bulletcam/slow_motion_bullet.h"

#include <string>
#include <vector>

#include "enemies/characterdamage.h"
#include "kits/bulletcam/slow_motion_hits.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "player/genericshooter.h"
#include "player/hit_box.h"
#include "player/hit_head.h"
#include "state/gamemanager.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

struct HandedHit {
    std::string hit;
    Transform* bullet;
};
std::vector<HandedHit> handedHits;

// Stands in for the game's receivers of the bullet's hit.
class HandOverProbe : public Behaviour, public SlowMotionHitReceiver {
public:
    void takeSlowMotionHit(GameObject& struck, Transform& bullet) override {
        handedHits.push_back({struck.name(), &bullet});
    }
    static void describe(Describe<HandOverProbe>&) {}
};

class SlowMotionBulletTest : public EngineTest {
protected:
    SlowMotionBulletTest() {
        ClassRegistry::instance().add<HandOverProbe>("HandOverProbe");
        handedHits.clear();
    }

    // The player's camera at the origin and, unless `target` is empty, a 2 × 2 target of that
    // receiver class `depth` units thick whose near face is 60 units ahead.
    void load(const std::string& target, const std::string& tag = "Flesh", float depth = 1) {
        std::string objects = R"({"name": "Main Camera", "components": [{"type": "Camera"}]})";
        if (!target.empty())
            objects += R"(, {"name": "Target", "tag": ")" + tag + R"(", "position": [0, 0, )" +
                       std::to_string(60 + depth / 2) +
                       R"(], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, )" +
                       std::to_string(depth) + R"(]}}, {"type": ")" + target +
                       R"("}, {"type": "HandOverProbe"}]})";
        openScene(R"({"name": "Range", "objects": [)" + objects + "]}");
        frames(1);
    }
    // Fires the template's bullet from the origin along +z and lets it start.
    SlowMotionBullet& fire() {
        GameObject* made = engine->instantiate("BulletCam", {0, 0, 0});
        EXPECT_NE(made, nullptr);
        bullet = made->getComponent<SlowMotionBullet>();
        frames(1);
        return *bullet;
    }
    // Frames until the bullet stops flying or is gone; false if it still flies after `limit`.
    bool flyOut(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (!live() || !bullet->flying()) return true;
            frames(1);
        }
        return false;
    }
    bool live() const { return engine->findObjectOfType<SlowMotionBullet>() != nullptr; }
    float scale() { return engine->time().timeScale(); }
    Camera& followCamera() { return *bullet->followCamera.get(); }

    SlowMotionBullet* bullet = nullptr;
};

}  // namespace

TEST_F(SlowMotionBulletTest, AFarShotSlowsTimeShowsItsCameraHitsAndPutsTimeBack) {
    for (const char* receiver : {"Hit_Head", "Hit_Box"}) {
        SCOPED_TRACE(receiver);
        load(receiver);
        Camera* main = engine->find("Main Camera")->getComponent<Camera>();
        fire();
        EXPECT_FLOAT_EQ(scale(), 0.2f);
        EXPECT_TRUE(followCamera().isActiveAndEnabled());
        EXPECT_GT(followCamera().depth, main->depth);
        EXPECT_EQ(engine->subsystem<Renderer>().mainCamera(), main) << "the listener stays put";

        ASSERT_TRUE(flyOut());
        ASSERT_TRUE(live()) << "it lingers at the point of impact";
        EXPECT_NEAR(bullet->transform().position().z, 60, 1e-3);
        EXPECT_FLOAT_EQ(scale(), 1);
        EXPECT_FALSE(followCamera().isActiveAndEnabled());
        auto* hitReceiver = engine->find("Target")->getComponent<BulletHitReceiver>();
        EXPECT_EQ(hitReceiver->hits, 1);
        ASSERT_EQ(handedHits.size(), 1u);
        EXPECT_EQ(handedHits[0].hit, "Target");
        EXPECT_EQ(handedHits[0].bullet, &bullet->transform());

        engine->runSeconds(bullet->linger + 0.1);
        EXPECT_FALSE(live());
        EXPECT_EQ(hitReceiver->hits, 1);
        EXPECT_FLOAT_EQ(scale(), 1);
        handedHits.clear();
    }
}

TEST_F(SlowMotionBulletTest, ABystandersDamageReceiverCountsTheHitAsForbidden) {
    load("CharacterDamage", "People");
    fire();
    ASSERT_TRUE(flyOut());
    EXPECT_TRUE(GameManager::PeopleKill);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(SlowMotionBulletTest, AMissGoesAtItsRangeAndPutsTimeBack) {
    load("");
    fire();
    float farthest = 0;
    for (int i = 0; i < 5000 && live(); ++i) {
        farthest = bullet->distanceFlown();
        EXPECT_FLOAT_EQ(scale(), 0.2f);
        frames(1);
    }
    ASSERT_FALSE(live()) << "the bullet never gave up";
    EXPECT_GT(farthest, 249);
    EXPECT_LE(farthest, 250);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_TRUE(handedHits.empty());
}

TEST_F(SlowMotionBulletTest, AnEarlyEndPutsTimeBackUnlessTheGameWasPausedMeanwhile) {
    struct Case {
        const char* name;
        bool destroy;  // else hidden
        bool pause;    // the game pauses mid-flight
        float scaleAfter;
    };
    const Case cases[] = {{"destroyed mid-flight", true, false, 1},
                          {"hidden mid-flight", false, false, 1},
                          {"destroyed while the game is paused", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("");
        fire();
        frames(10);
        ASSERT_TRUE(bullet->flying());
        if (c.pause) {
            engine->time().setTimeScale(0);
            frames(2);
            const float held = bullet->distanceFlown();
            frames(5);
            EXPECT_EQ(bullet->distanceFlown(), held) << "a paused game holds the bullet";
        }
        Camera& camera = followCamera();
        if (c.destroy) {
            engine->destroy(bullet->gameObject());
            frames(1);
            EXPECT_FALSE(live());
        } else {
            bullet->gameObject().setActive(false);
            EXPECT_FALSE(camera.enabled());
        }
        EXPECT_FLOAT_EQ(scale(), c.scaleAfter);
        engine->time().setTimeScale(1);
    }
}

TEST_F(SlowMotionBulletTest, ALongStepStillStopsAtAThinWall) {
    load("Hit_Box", "Untagged", 0.02f);
    SlowMotionBullet& fast = fire();
    fast.speed = 6000;  // 20 units a frame at the slow scale, a thousand times the wall
    ASSERT_TRUE(flyOut());
    ASSERT_TRUE(live());
    EXPECT_NEAR(fast.transform().position().z, 60, 1e-3);
    EXPECT_EQ(engine->find("Target")->getComponent<BulletHitReceiver>()->hits, 1);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(SlowMotionBulletTest, ThePlayersRifleFiresThisBulletAtFarFleshAndItLeavesThePlayer) {
    load("");
    GameObject* player = engine->instantiate("Player");
    ASSERT_NE(player, nullptr);
    auto* rifle = player->transform()
                      .find("Look/Main Camera/Gun0")
                      ->gameObject()
                      .getComponent<genericShooter>();
    ASSERT_NE(rifle, nullptr);
    frames(1);
    // Fired from the muzzle node, inside the player's own capsule.
    Transform& muzzle = *rifle->projectilePos.get();
    GameObject* made =
        engine->instantiate(rifle->projectile.name, muzzle.position(), muzzle.rotation());
    ASSERT_NE(made, nullptr);
    bullet = made->getComponent<SlowMotionBullet>();
    ASSERT_NE(bullet, nullptr);
    frames(20);
    EXPECT_TRUE(bullet->flying()) << "it must not strike the one who fired it";
    EXPECT_GT(bullet->distanceFlown(), 5);
}
