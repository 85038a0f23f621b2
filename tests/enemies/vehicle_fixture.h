#pragma once
// A headless range for the vehicle tests: static boxes as ground, walls and targets, a player
// object, the templates the vehicles fire, and a recorder of when things were fired.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/template_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/engine_fixture.h"

// Answers the messages the vehicles send to what they create or hit, and counts them.
class MessageProbe : public kestrel::Behaviour {
public:
    int setFlags = 0, healthCalcs = 0;
    bool lastFlag = true;
    void SetFlag(bool flag) {
        ++setFlags;
        lastFlag = flag;
    }
    void OnHealthCalc() { ++healthCalcs; }
    static void describe(kestrel::Describe<MessageProbe>& d) {
        d.op("SetFlag", &MessageProbe::SetFlag).op("OnHealthCalc", &MessageProbe::OnHealthCalc);
    }
};

class VehicleTest : public EngineTest {
protected:
    VehicleTest() {
        kestrel::ClassRegistry::instance().add<MessageProbe>("MessageProbe");
        addTemplate("Rocket", R"({"name": "Rocket", "tag": "Projectile",
            "components": [{"type": "HeliRocketBehaviour",
                            "fields": {"explosionParticle": "Boom"}}]})");
        addTemplate("Boom", R"({"name": "Boom"})");
        addTemplate("Flash", R"({"name": "Flash"})");
        addTemplate("Shell", R"({"name": "Shell", "components": [{"type": "MessageProbe"}]})");
    }

    void addTemplate(const std::string& name, const std::string& json) {
        kestrel::Status status = engine->templates().add(name, json);
        ASSERT_TRUE(status.ok()) << status.message();
    }

    kestrel::GameObject& node(const std::string& name, kestrel::Vector3 position,
                              kestrel::Transform* parent = nullptr) {
        kestrel::GameObject& object = engine->createObject(name, parent);
        object.transform().setPosition(position);
        return object;
    }

    // A static box with its tag; the physics world sees it at once.
    kestrel::GameObject& box(const std::string& name, kestrel::Vector3 position,
                             kestrel::Vector3 size, const std::string& tag = "Untagged") {
        kestrel::GameObject& object = node(name, position);
        object.setTag(tag);
        object.setActive(false);  // a collider reads its size when it joins the world
        object.addComponent<kestrel::BoxCollider>().size = size;
        object.setActive(true);
        physics().syncTransforms();
        return object;
    }

    // The player stands on its position: a body 2 units tall above it.
    kestrel::GameObject& player(kestrel::Vector3 position, bool solid = true) {
        kestrel::GameObject& object = node("MainPlayer", position);
        object.setTag("Player");
        object.setActive(false);
        if (solid) object.addComponent<kestrel::CapsuleCollider>().center = {0, 1, 0};
        object.setActive(true);
        physics().syncTransforms();
        return object;
    }

    kestrel::PhysicsWorld& physics() { return engine->subsystem<kestrel::PhysicsWorld>(); }
    float now() { return engine->time().time(); }

    // Runs frames for `seconds` of game time and returns the game time of each frame on which
    // `count` grew (once per unit it grew by).
    std::vector<float> timesOf(const std::function<int()>& count, double seconds) {
        std::vector<float> times;
        int seen = count();
        double end = engine->time().timeAsDouble() + seconds;
        while (engine->time().timeAsDouble() < end) {
            engine->runFrame();
            for (int now = count(); seen < now; ++seen)
                times.push_back(engine->time().time());
        }
        return times;
    }

    int countNamed(const std::string& name) {
        int count = 0;
        engine->forEachObject(
            [&](kestrel::GameObject& object) {
                if (object.name() == name && !object.isDestroying()) ++count;
            },
            false);
        return count;
    }

    // Heading in degrees about y, [0, 360).
    static float yawOf(const kestrel::Transform& node) { return node.eulerAngles().y; }
};
