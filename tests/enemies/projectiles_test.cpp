// Launchers and projectiles: the launch interval in whole physics steps, the owner, the one-step
// push with and without scatter, the aim of the step before, and the explosion on contact, which
// carries the launcher as its owner.

#include "enemies/blast_damage.h"
#include "enemies/projectilescript.h"
#include "enemies/projectileshooterscript.h"
#include "platform/core/template_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class Launchers : public EngineTest {
protected:
    Launchers() {
        engine->subsystem<PhysicsWorld>().setGravity({0, 0, 0});
        EXPECT_TRUE(engine->templates()
                        .add("Shell", R"({"name": "Shell", "tag": "Projectile", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.1}},
            {"type": "Rigidbody", "fields": {"mass": 2}},
            {"type": "ProjectileScript", "fields": {"Damage": -5, "Explosion": "Blast"}}]})")
                        .ok());
        EXPECT_TRUE(
            engine->templates()
                .add("Blast", R"({"name": "Blast", "components": [{"type": "BlastDamage"}]})")
                .ok());
    }
    // A launcher at the origin with its muzzle one unit ahead, under `parent` if given.
    ProjectileShooterScript& launcher(GameObject* parent = nullptr) {
        GameObject& base =
            engine->createObject("Launcher", parent ? &parent->transform() : nullptr);
        GameObject& muzzle = engine->createObject("Beryl", &base.transform());
        muzzle.transform().setLocalPosition({0, 0, 1});
        auto& shooter = base.addComponent<ProjectileShooterScript>();
        shooter.Projectile.name = "Shell";
        shooter.ProjectileForce = 500;
        shooter.Rate = 0.05f;
        return shooter;
    }
    std::vector<GameObject*> shells() { return engine->findAllWithTag("Projectile"); }
};

}  // namespace

TEST_F(Launchers, LaunchesComeEveryRateRoundedUpToWholePhysicsSteps) {
    launcher();
    // 0.05 s with steps of 0.02 s: a launch every third step, 0.06 s apart
    std::vector<int> launchSteps;
    size_t seen = 0;
    for (int step = 1; step <= 12; ++step) {
        engine->runFrame(0.02);
        if (shells().size() > seen) launchSteps.push_back(step), seen = shells().size();
    }
    ASSERT_GE(launchSteps.size(), 3u);
    for (size_t i = 1; i < launchSteps.size(); ++i)
        EXPECT_EQ(launchSteps[i] - launchSteps[i - 1], 3) << "launch " << i;
}

TEST_F(Launchers, TheOwnerIsTheLaunchersParentOrTheLauncherItself) {
    GameObject& tank = engine->createObject("Tank");
    ProjectileShooterScript& mounted = launcher(&tank);
    ProjectileShooterScript& alone = launcher();
    alone.transform().setPosition({10, 0, 0});
    engine->runFrames(6);
    std::vector<GameObject*> fired = shells();
    ASSERT_GE(fired.size(), 2u);
    int fromTank = 0, fromAlone = 0;
    for (GameObject* shell : fired) {
        GameObject* owner = shell->getComponent<ProjectileScript>()->Owner.get();
        fromTank += owner == &tank;
        fromAlone += owner == &alone.gameObject();
    }
    EXPECT_GT(fromTank, 0);
    EXPECT_GT(fromAlone, 0);
    EXPECT_EQ(fromTank + fromAlone, int(fired.size()));
    (void)mounted;
}

TEST_F(Launchers, WithoutScatterEveryShellGetsExactlyTheForwardPush) {
    launcher().Scatter = 0;
    engine->runFrames(10);
    ASSERT_FALSE(shells().empty());
    for (GameObject* shell : shells()) {
        Vector3 velocity = shell->getComponent<Rigidbody>()->velocity();
        // 500 N for one 0.02 s step on 2 kg: 5 units a second, straight ahead
        EXPECT_NEAR(velocity.x, 0, 1e-4f);
        EXPECT_NEAR(velocity.y, 0, 1e-4f);
        EXPECT_NEAR(velocity.z, 5, 1e-4f);
    }
}

TEST_F(Launchers, TheLauncherTurnsToItsTargetAfterEachLaunch) {
    ProjectileShooterScript& shooter = launcher();
    shooter.LastShotTime = -1;  // due at once: the first step launches, then turns
    GameObject& target = engine->createObject("Target");
    target.transform().setPosition({10, 0, 0});
    shooter.Target = &target;
    engine->runFrame(0.02);
    ASSERT_EQ(shells().size(), 1u);
    engine->runFrames(20);
    Vector3 facing = shooter.transform().forward();
    EXPECT_NEAR(facing.x, 1, 1e-4f) << "it looks at the target";
    // the first shell left before the first turn: along the launcher's starting aim, +z
    Vector3 first = shells().front()->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(first.x, 0, 1e-3f);
    EXPECT_NEAR(first.z, 5, 1e-3f);
    // the later ones along the turned aim, toward the target
    Vector3 later = shells().back()->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(later.x, 5, 1e-3f);
}

TEST_F(Launchers, AShellExplodesOnItsFirstContactAndIsGoneAtTheEndOfTheFrame) {
    struct DamageReader : Behaviour {
        float read = 0;
        int contacts = 0;
        void onContact(const Contact& contact) override {
            ++contacts;
            if (auto* shot = contact.transform->gameObject().getComponent<ProjectileScript>())
                read = shot->Damage;
        }
    };
    GameObject& wall = engine->createObject("Wall");
    wall.transform().setPosition({0, 0, 4});
    wall.addComponent<BoxCollider>().size = {10, 10, 1};
    auto& reader = wall.addComponent<DamageReader>();
    ProjectileShooterScript& shooter = launcher();
    shooter.Rate = 100;  // one shell, at once
    shooter.LastShotTime = -100;
    for (int frame = 0; frame < 120 && !engine->find("Blast"); ++frame)
        engine->runFrame(0.02);
    GameObject* blast = engine->find("Blast");
    ASSERT_NE(blast, nullptr) << "the explosion was made";
    EXPECT_NEAR(blast->transform().position().z, 3.4f, 0.3f) << "where the shell hit";
    EXPECT_EQ(reader.read, -5) << "the wall's own contact hook read the damage";
    EXPECT_EQ(reader.contacts, 1);
    EXPECT_TRUE(shells().empty()) << "the shell that hit is gone";
    EXPECT_EQ(blast->getComponent<BlastDamage>()->owner.get(), &shooter.gameObject())
        << "the blast knows who launched the shell, for the score of what it hits";
}
