#pragma once
// Agents on a navigation mesh built from walkable boxes: the boxes, the agents and a yard.

#include <cmath>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_world.h"
#include "support/engine_fixture.h"

// A walkable box, as a static collider marked walkable gives one.
class WalkableBox final : public kestrel::Behaviour, public kestrel::NavMeshSource {
public:
    kestrel::Vector3 size{1, 1, 1};
    void appendTriangles(std::vector<kestrel::Vector3>& vertices,
                         std::vector<int>& indices) const override {
        kestrel::appendBoxTriangles(transform().position(), size, transform().rotation(), vertices,
                                    indices);
    }

protected:
    void onEnable() override { engine().subsystem<kestrel::NavigationWorld>().addSource(*this); }
    void onDisable() override {
        engine().subsystem<kestrel::NavigationWorld>().removeSource(*this);
    }
};

class Walking : public EngineTest {
protected:
    void box(const char* name, kestrel::Vector3 at, kestrel::Vector3 size) {
        kestrel::GameObject& object = engine->createObject(name);
        object.transform().setPosition(at);
        object.addComponent<WalkableBox>().size = size;
    }
    // A 40 x 40 yard with a wall across its middle, open at both ends of the wall.
    void yard() {
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", {0, 1.5f, 0}, {1, 3, 24});
        ASSERT_TRUE(world().rebuild({}, "yard"));
    }
    kestrel::NavMeshAgent& agent(const char* name, kestrel::Vector3 at) {
        kestrel::GameObject& object = engine->createObject(name);
        object.transform().setPosition(at);
        return object.addComponent<kestrel::NavMeshAgent>();
    }
    kestrel::NavigationWorld& world() { return engine->subsystem<kestrel::NavigationWorld>(); }
    // Runs until the agent arrives or `seconds` pass; the farthest it got from z = 0 on the way.
    float walk(kestrel::NavMeshAgent& walker, float seconds) {
        float widest = 0;
        for (int frame = 0; frame < int(seconds * 60) && walker.hasPath(); ++frame) {
            frames(1);
            widest = std::max(widest, std::fabs(walker.transform().position().z));
        }
        return widest;
    }
};
