/*
 * Registers itself with the navigation world while enabled and, when asked for geometry, turns the
 * box collider on the same object into world-space triangles.
 */
#include "kits/npc/walkable_box.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"

using namespace kestrel;

void WalkableBox::appendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    auto* box = gameObject().getComponent<BoxCollider>();
    if (!box) return;
    const Transform& node = transform();
    // The centre goes through the whole transform, but the size takes only the scale, because the
    // rotation is passed separately.
    appendBoxTriangles(node.transformPoint(box->center), box->size * node.lossyScale(),
                       node.rotation(), vertices, indices);
}

void WalkableBox::onEnable() {
    engine().subsystem<NavigationWorld>().addSource(*this);
}

void WalkableBox::onDisable() {
    engine().subsystem<NavigationWorld>().removeSource(*this);
}
