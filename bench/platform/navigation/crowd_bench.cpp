// A crowd of 64 agents walking through our navigation world against the same crowd driven by
// Detour directly, on the same mesh.

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/ratios.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_world.h"

using namespace kestrel;

namespace {

constexpr int kAgents = 64;
constexpr float kStep = 1.0f / 60;

// A 60 x 60 yard with a grid of pillars to walk around.
void yardTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) {
    appendBoxTriangles({0, -0.5f, 0}, {60, 1, 60}, {1, 0, 0, 0}, vertices, indices);
    for (int x = -20; x <= 20; x += 10)
        for (int z = -20; z <= 20; z += 10)
            appendBoxTriangles({float(x), 1, float(z)}, {2, 2, 2}, {1, 0, 0, 0}, vertices, indices);
}

// Agent i walks between these two ends of its lane, turning back every so often, each at its
// own moment, whether it has arrived or not: both crowds get the same requests at the same
// frames, so the ratio is what the agents add to the crowd, not how often they arrive (ours come
// to rest where a bare crowd keeps shoving).
Vector3 laneEnd(int agent, bool far) {
    float z = float(agent % 16) * 3 - 22.5f;
    float x = far ? 25.0f : -25.0f;
    return agent % 2 ? Vector3{x, 0, z} : Vector3{-x, 0, -z};
}
constexpr int kTurnFrames = 16 * 60;  // a lane's length, with a little time to spare
bool turnsNow(int agent, long frame) {
    return (frame + agent * 15) % kTurnFrames == 0;
}

class Yard final : public Component, public NavMeshSource {
public:
    void appendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override {
        yardTriangles(vertices, indices);
    }
};

void crowdThroughAgents(benchmark::State& state) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    NavigationWorld& world = engine.subsystem<NavigationWorld>();
    Yard yard;
    world.addSource(yard);
    world.rebuild({}, "bench");
    std::vector<NavMeshAgent*> agents;
    std::vector<bool> far(kAgents, true);
    for (int i = 0; i < kAgents; ++i) {
        GameObject& object = engine.createObject("Agent");
        object.transform().setPosition(laneEnd(i, false));
        agents.push_back(&object.addComponent<NavMeshAgent>());
        agents.back()->setDestination(laneEnd(i, true));
    }
    world.afterFrameHooks(kStep);
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kAgents; ++i)
            if (turnsNow(i, frame)) {
                far[size_t(i)] = !far[size_t(i)];
                agents[size_t(i)]->setDestination(laneEnd(i, far[size_t(i)]));
            }
        world.afterFrameHooks(kStep);
    }
    world.removeSource(yard);
}
BENCHMARK(crowdThroughAgents)->Unit(benchmark::kMicrosecond);

void crowdThroughDetour(benchmark::State& state) {
    NavGeometry geometry;
    yardTriangles(geometry.vertices, geometry.indices);
    geometry.walkable.assign(geometry.indices.size() / 3, 1);
    NavMeshData data;
    std::string error;
    if (!buildNavMeshData(geometry, {}, data, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* tile = static_cast<unsigned char*>(dtAlloc(int(data.bytes.size()), DT_ALLOC_PERM));
    std::memcpy(tile, data.bytes.data(), data.bytes.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    mesh->init(tile, int(data.bytes.size()), DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(256, crowdGridRadius(NavMeshBuildSettings{}.agentRadius), mesh);
    setSteering(*crowd);
    dtQueryFilter filter;
    const float reach[3] = {4, 8, 4};
    auto target = [&](int agent, bool far) {
        Vector3 end = laneEnd(agent, far);
        dtPolyRef ref = 0;
        float onMesh[3];
        query->findNearestPoly(&end.x, reach, &filter, &ref, onMesh);
        crowd->requestMoveTarget(agent, ref, onMesh);
    };
    std::vector<bool> far(kAgents, true);
    for (int i = 0; i < kAgents; ++i) {
        // The same crowd as the agents' own, at an agent's default size and pace.
        dtCrowdAgentParams p;
        crowdAgentParams(0.5f, 2, 8, 3.5f, p);
        Vector3 start = laneEnd(i, false);
        dtPolyRef ref = 0;
        float onMesh[3];
        query->findNearestPoly(&start.x, reach, &filter, &ref, onMesh);
        crowd->addAgent(onMesh, &p);
        target(i, true);
    }
    crowd->update(kStep, nullptr);
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kAgents; ++i)
            if (turnsNow(i, frame)) {
                far[size_t(i)] = !far[size_t(i)];
                target(i, far[size_t(i)]);
            }
        crowd->update(kStep, nullptr);
        benchmark::DoNotOptimize(crowd->getAgent(0)->npos[0]);
    }
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(crowdThroughDetour)->Unit(benchmark::kMicrosecond);

const bool goals = addRatioGoal({"crowd of 64 agents, NavMeshAgent / bare dtCrowd update",
                                 "crowdThroughAgents", "crowdThroughDetour", 1.2});

}  // namespace
