// A scene's navigation settings (the NavMeshSettings component's six numbers, any float at all)
// and the ground they are built over: a walkable box and an obstacle of any size and place. The
// settings are held to their limits, and a build either finishes or is refused with a reason.

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_settings.h"
#include "platform/navigation/nav_mesh_source.h"

namespace {

float next(const std::uint8_t*& data, std::size_t& size) {
    float value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrel::NavMeshSettings component;
    for (float* field : {&component.agentRadius, &component.agentHeight, &component.agentClimb,
                         &component.agentSlope, &component.cellSize, &component.cellHeight})
        *field = next(data, size);
    const kestrel::NavMeshBuildSettings settings = component.settings();
    kestrel::NavGeometry geometry;
    for (int box = 0; box < 2; ++box) {
        const kestrel::Vector3 centre{next(data, size), next(data, size), next(data, size)};
        const kestrel::Vector3 extent{next(data, size), next(data, size), next(data, size)};
        kestrel::appendBoxTriangles(centre, extent, kestrel::Quaternion(1, 0, 0, 0),
                                    geometry.vertices, geometry.indices);
        geometry.walkable.resize(geometry.indices.size() / 3, box == 0 ? 1 : 0);
    }
    kestrel::NavMeshData built;
    std::string error;
    if (!kestrel::buildNavMeshData(geometry, settings, built, error)) {
        const std::string label = "navigation: ";
        kestrel::fuzz::checkErrorLine(label + error, label);
    }
    return 0;
}
