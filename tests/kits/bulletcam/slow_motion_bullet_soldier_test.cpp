// The slow-motion bullet against a soldier's parts with the game's own receivers: the head and
// the body part each get the bullet's damage for that kind of part, and their receivers the hit.

#include "kits/bulletcam/slow_motion_bullet.h"
#include "kits/npc/npc_fixture.h"
#include "player/hit_box.h"
#include "player/hit_head.h"

using namespace kestrel;

TEST_F(NpcTest, TheSlowMotionBulletDealsHeadAndBodyDamageToASoldiersParts) {
    struct Case {
        const char* name;
        bool head;
        float hitPointsAfter;  // from 3000
    };
    for (const Case& c :
         {Case{"head part: 1000", true, 2000}, Case{"body part: 200", false, 2800}}) {
        SCOPED_TRACE(c.name);
        CharacterDamage& owner = character("Soldier", 3000);
        LocationDamage& location = part(owner, c.head ? "Head" : "Chest", c.head);
        owner.transform().setPosition({0, 0, 60});
        BulletHitReceiver& receiver =
            c.head ? static_cast<BulletHitReceiver&>(location.gameObject().addComponent<Hit_Head>())
                   : location.gameObject().addComponent<Hit_Box>();
        frames(1);
        GameObject* bullet = engine->instantiate("BulletCam");
        ASSERT_NE(bullet, nullptr);
        auto* flight = bullet->getComponent<SlowMotionBullet>();
        frames(1);                                         // it takes off
        for (int i = 0; i < 300 && flight->flying(); ++i)  // it stays while it lingers
            frames(1);
        ASSERT_FALSE(flight->flying());
        EXPECT_FLOAT_EQ(owner.hitPoints, c.hitPointsAfter);
        EXPECT_EQ(receiver.hits, 1);
        EXPECT_EQ(owner.attackerPos2, bullet->transform().position()) << "sent from the bullet";
        EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
        engine->destroy(*bullet);
        engine->destroy(owner.gameObject());
        frames(1);
    }
}
