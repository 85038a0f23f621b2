#pragma once
// Puts the box collider of its object into the scene's navigation mesh. It stands in for the
// `walkable` flag of static colliders until that flag reaches the physics module: scenes mark
// the ground and the cover boxes with it. It must be shown when the scene finishes loading, when
// the mesh is built.

#include "platform/core/behaviour.h"
#include "platform/navigation/nav_mesh_source.h"

class WalkableBox final : public kestrel::Behaviour, public kestrel::NavMeshSource {
public:
    void appendTriangles(std::vector<kestrel::Vector3>& vertices,
                         std::vector<int>& indices) const override;

    void onEnable() override;
    void onDisable() override;

    static void describe(kestrel::Describe<WalkableBox>&) {}
};
