#pragma once
// Small scenes for the NPC kit and the damage classes: a walkable yard of boxes, soldiers and the
// player from the content templates, and characters built in code.

#include <string>

#include "enemies/characterdamage.h"
#include "enemies/locationdamage.h"
#include "kits/npc/npc_attack.h"
#include "kits/npc/npc_brain.h"
#include "kits/npc/npc_registry.h"
#include "platform/core/math.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/profile/profile_store.h"
#include "player/playercontroller.h"
#include "support/engine_fixture.h"

class NpcTest : public EngineTest {
protected:
    // A static box in the navigation mesh (built by buildMesh()): as ground when walkable, else as
    // an obstacle.
    kestrel::GameObject& block(const std::string& name, kestrel::Vector3 at, kestrel::Vector3 size,
                               bool walkable = true) {
        kestrel::Engine::Construction construction(*engine);
        kestrel::GameObject& object = engine->createObject(name);
        object.transform().setPosition(at);
        auto& box = object.addComponent<kestrel::BoxCollider>();
        box.size = size;
        box.walkable = walkable;
        construction.finish();
        return object;
    }
    kestrel::GameObject& ground(float size = 60) {
        return block("Ground", {0, -0.5f, 0}, {size, 1, size});
    }
    void buildMesh() {
        ASSERT_TRUE(engine->subsystem<kestrel::NavigationWorld>().rebuild({}, "npc-test"));
    }
    // A soldier from the content templates, facing `yaw` degrees.
    NpcBrain& soldier(const char* templateName, kestrel::Vector3 at, float yaw) {
        kestrel::GameObject* made =
            engine->instantiate(templateName, at, kestrel::math::fromEuler(0, yaw, 0));
        EXPECT_NE(made, nullptr);
        return *made->getComponent<NpcBrain>();
    }
    // The shipped player template, facing `yaw` degrees. It does not regenerate, so the damage
    // it takes stays readable (damageTaken).
    playercontroller& player(kestrel::Vector3 at, float yaw = 0) {
        kestrel::GameObject* made =
            engine->instantiate("Player", at, kestrel::math::fromEuler(0, yaw, 0));
        EXPECT_NE(made, nullptr);
        auto* body = made->getComponent<playercontroller>();
        body->regen = 0;
        return *body;
    }
    static float damageTaken(const playercontroller& body) {
        return body.maxhitpoints - body.hitpoints;
    }
    // A bare character: a brain and hit points on one object, no bones.
    CharacterDamage& character(const char* name, float hitPoints, int faction = 1) {
        kestrel::Engine::Construction construction(*engine);
        kestrel::GameObject& object = engine->createObject(name);
        object.addComponent<NpcBrain>().factionNum = faction;
        object.addComponent<CharacterDamage>().hitPoints = hitPoints;
        construction.finish();
        return *object.getComponent<CharacterDamage>();
    }
    // A body part of `owner` (with its own collider on layer 13, no rigid body).
    LocationDamage& part(CharacterDamage& owner, const char* name, bool head) {
        kestrel::Engine::Construction construction(*engine);
        kestrel::GameObject& object = engine->createObject(name, &owner.transform());
        object.setLayer(13);
        object.addComponent<kestrel::SphereCollider>().radius = 0.2f;
        auto& location = object.addComponent<LocationDamage>();
        location.AIComponent = owner.gameObject().getComponent<NpcBrain>();
        location.Headshotdead1 = head;
        construction.finish();
        return location;
    }
    float coins(const char* key) { return engine->profile().getFloat(key); }
    kestrel::PhysicsWorld& physics() { return engine->subsystem<kestrel::PhysicsWorld>(); }
    void seconds(float game) { frames(int(game * 60)); }
};
