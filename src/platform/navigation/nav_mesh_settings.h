#pragma once
// The scene's navigation settings: the size of the agents the mesh is built for and how finely
// the walkable ground is sampled. One per scene, on any object; a scene without one builds with
// the defaults. Units are world units (metres) and degrees.

#include "platform/core/component.h"

namespace kestrel {

// The coarsest sampling of the ground: a cell of 10 m still finds the streets between houses.
constexpr float kMaxCellSize = 10;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // [Limits: > 0] keeps paths this far from walls
    float agentHeight = 2.0f;  // [Limits: > 0] headroom an agent needs
    float agentClimb = 0.4f;   // [Limits: >= 0] highest step an agent walks up
    float agentSlope = 45.0f;  // [Limits: 0..90] steepest walkable ground
    float cellSize = 0.25f;   // [Limits: 0.01..10] horizontal sampling; smaller is finer and slower
    float cellHeight = 0.1f;  // [Limits: 0.01..10] vertical sampling
};

class NavMeshSettings final : public Component {
public:
    float agentRadius = NavMeshBuildSettings{}.agentRadius;
    float agentHeight = NavMeshBuildSettings{}.agentHeight;
    float agentClimb = NavMeshBuildSettings{}.agentClimb;
    float agentSlope = NavMeshBuildSettings{}.agentSlope;
    float cellSize = NavMeshBuildSettings{}.cellSize;
    float cellHeight = NavMeshBuildSettings{}.cellHeight;

    // The values as the builder takes them; out-of-range ones are replaced by the defaults.
    NavMeshBuildSettings settings() const;
    static void describe(Describe<NavMeshSettings>& d);
};

}  // namespace kestrel
