/*
 * Checks a scene's navigation values one by one before a mesh is built, so a bad value falls back
 * to its default without discarding the others.
 */
#include "platform/navigation/nav_mesh_settings.h"

#include <cmath>

namespace kestrel {

NavMeshBuildSettings NavMeshSettings::settings() const {
    NavMeshBuildSettings defaults, out;
    auto pick = [](float value, float fallback, float low, float high, bool lowInclusive) {
        bool ok =
            std::isfinite(value) && value <= high && (lowInclusive ? value >= low : value > low);
        // A rejected value is replaced, not clamped: a slope of 95 gives the default 45, not 90.
        return ok ? value : fallback;
    };
    // Zero is refused for radius and height but kept for climb and slope: radius 0 becomes 0.5,
    // climb 0 stays 0.
    out.agentRadius = pick(agentRadius, defaults.agentRadius, 0, 100, false);
    out.agentHeight = pick(agentHeight, defaults.agentHeight, 0, 100, false);
    out.agentClimb = pick(agentClimb, defaults.agentClimb, 0, 100, true);
    out.agentSlope = pick(agentSlope, defaults.agentSlope, 0, 90, true);
    out.cellSize = pick(cellSize, defaults.cellSize, 0.01f, kMaxCellSize, true);
    out.cellHeight = pick(cellHeight, defaults.cellHeight, 0.01f, 10, true);
    return out;
}

void NavMeshSettings::describe(Describe<NavMeshSettings>& d) {
    d.field("agentRadius", &NavMeshSettings::agentRadius)
        .field("agentHeight", &NavMeshSettings::agentHeight)
        .field("agentClimb", &NavMeshSettings::agentClimb)
        .field("agentSlope", &NavMeshSettings::agentSlope)
        .field("cellSize", &NavMeshSettings::cellSize)
        .field("cellHeight", &NavMeshSettings::cellHeight);
}

}  // namespace kestrel
