#pragma once
// A fresh engine with a physics world and helpers that build bodies and colliders with their
// sizes set before they join the world.

#include <functional>
#include <string>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

class PhysicsTest : public EngineTest {
protected:
    kestrel::PhysicsWorld& world() { return engine->subsystem<kestrel::PhysicsWorld>(); }

    // An object whose components `setup` adds and sets up before any of them joins the world.
    kestrel::GameObject& build(const std::string& name, kestrel::Vector3 position,
                               const std::function<void(kestrel::GameObject&)>& setup,
                               kestrel::Transform* parent = nullptr) {
        kestrel::Engine::Construction construction(*engine);
        kestrel::GameObject& object = engine->createObject(name, parent);
        object.transform().setPosition(position);
        setup(object);
        construction.finish();
        return object;
    }

public:
    struct BoxSpec {
        kestrel::Vector3 size{1, 1, 1};
        float mass = 0;  // 0: no body
        bool kinematic = false;
        bool trigger = false;
        int layer = 0;
    };

protected:
    kestrel::GameObject& box(const std::string& name, kestrel::Vector3 position, BoxSpec boxSpec) {
        return build(name, position, [&](kestrel::GameObject& object) {
            object.setLayer(boxSpec.layer);
            auto& collider = object.addComponent<kestrel::BoxCollider>();
            collider.size = boxSpec.size;
            collider.isTrigger = boxSpec.trigger;
            if (boxSpec.mass > 0 || boxSpec.kinematic) {
                auto& body = object.addComponent<kestrel::Rigidbody>();
                body.mass = boxSpec.mass > 0 ? boxSpec.mass : 1;
                body.isKinematic = boxSpec.kinematic;
            }
        });
    }
    kestrel::GameObject& ground(float size = 100) {
        return box("Ground", {0, -0.5f, 0}, {.size = {size, 1, size}});
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            engine->runFrame(engine->time().fixedDeltaTime());
    }
};
