// Bullet shapes of the colliders, with the node's scale baked in, and the checks of their sizes.

#include <algorithm>
#include <cmath>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_shapes.h"

namespace kestrel {

namespace {

// NaN and infinity fail here along with zero and negative values.
bool positive(float value) {
    return std::isfinite(value) && value > 0;
}

std::string describeVector(Vector3 v) {
    // appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here
    std::string text = "(";
    text += std::to_string(v.x);
    text += ", ";
    text += std::to_string(v.y);
    text += ", ";
    text += std::to_string(v.z);
    text += ")";
    return text;
}

// Radius 0.5 and height 2 give a straight part of 1. Height 0.8 gives max(0, -0.2) = 0, a ball of
// radius 0.5 that stands 1 tall, more than the height asked for.
std::unique_ptr<btCollisionShape> capsule(float radius, float height) {
    // Bullet's capsule takes the length of its straight part; a height below two radii is a ball.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
}

// Returns the fault, or an empty string once entry.shape is set. The shape is assigned last, so a
// refused mesh leaves entry.shape as it was, though entry.meshVertices may already hold some of
// the new points.
std::string buildMesh(ColliderEntry& entry, const MeshCollider& mesh, Vector3 scale) {
    if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return "a mesh needs vertices and three indices per triangle, got " +
               std::to_string(mesh.vertices.size()) + " vertices and " +
               std::to_string(mesh.indices.size()) + " indices";
    // Indices are signed, so the negative test has to come before the cast to size_t.
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] < 0 || size_t(mesh.indices[i]) >= mesh.vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(mesh.indices[i]) +
                   ") names no vertex";
    entry.meshVertices.clear();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Tested after scaling, because a finite vertex times a large scale can still overflow to
        // infinity.
        Vector3 v = mesh.vertices[i] * scale;
        if (!finite(v)) return "vertex " + std::to_string(i) + " is not a finite point";
        entry.meshVertices.insert(entry.meshVertices.end(), {v.x, v.y, v.z});
    }
    entry.meshIndices = mesh.indices;
    btIndexedMesh part;
    part.m_numTriangles = int(mesh.indices.size() / 3);
    // Bullet keeps these pointers and does not copy the arrays. They must therefore point into the
    // entry's own vectors, not into the component's, and those vectors must not be resized while
    // the shape lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(entry.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(entry.meshVertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    entry.meshData = std::make_unique<btTriangleIndexVertexArray>();
    entry.meshData->addIndexedMesh(part, PHY_INTEGER);
    // The shape refers to meshData without owning it, which is why the entry holds both.
    entry.shape = std::make_unique<btBvhTriangleMeshShape>(entry.meshData.get(), true);
    return {};
}

}  // namespace

// The sizes are checked before entry.shape is assigned, so on a fault the entry still has the
// shape it came with, if any.
std::string buildShape(ColliderEntry& entry, Vector3 lossyScale) {
    Collider& collider = *entry.collider;
    // Sizes use the magnitude of the scale, so a mirrored node still gives positive extents: a
    // unit box under scale (-2, 1, 1) is 2 wide.
    Vector3 scale = glm::abs(lossyScale);
    if (!finite(collider.center))
        return "centre " + describeVector(collider.center) + " is not finite";
    if (!positive(scale.x) || !positive(scale.y) || !positive(scale.z))
        return "the node's scale " + describeVector(lossyScale) + " flattens it";
    // A Bullet sphere cannot be stretched, so it takes the largest axis: radius 0.5 under scale
    // (1, 3, 2) becomes 1.5.
    float widest = std::max({scale.x, scale.y, scale.z});
    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        if (!positive(box->size.x) || !positive(box->size.y) || !positive(box->size.z))
            return "size must be above zero on each axis, got " + describeVector(box->size);
        // btBoxShape wants half extents, hence the 0.5: size 2 under scale 3 gives 3.
        entry.shape = std::make_unique<btBoxShape>(toBullet(box->size * scale * 0.5f));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
        if (!positive(sphere->radius))
            return "radius must be above zero, got " + std::to_string(sphere->radius);
        entry.shape = std::make_unique<btSphereShape>(sphere->radius * widest);
    } else if (auto* mover = dynamic_cast<CharacterController*>(&collider)) {
        if (!positive(mover->radius) || !positive(mover->height))
            return "radius and height must be above zero, got " + std::to_string(mover->radius) +
                   " and " + std::to_string(mover->height);
        // Written as a negated range so that a NaN step offset is refused too.
        if (!(mover->stepOffset >= 0 && mover->stepOffset <= mover->height))
            return "step offset " + std::to_string(mover->stepOffset) +
                   " must lie between 0 and the height " + std::to_string(mover->height);
        // The node's scale is not applied to a mover, although a zero scale has already been
        // refused above.
        entry.shape = capsule(mover->radius, mover->height);
        // refreshMover compares the controller with these values and puts them back when a new
        // size is refused.
        entry.builtRadius = mover->radius;
        entry.builtHeight = mover->height;
        entry.builtCenter = mover->center;
        return {};  // the mover's centre is a world offset, applied where it moves
    } else if (auto* capsuleCollider = dynamic_cast<CapsuleCollider*>(&collider)) {
        if (!positive(capsuleCollider->radius) || !positive(capsuleCollider->height))
            return "radius and height must be above zero, got " +
                   std::to_string(capsuleCollider->radius) + " and " +
                   std::to_string(capsuleCollider->height);
        // The capsule stands along y, so x and z widen it and y stretches it. Radius 0.5 and
        // height 2 under scale (1, 2, 3) become radius 1.5 and height 4, with a straight part of
        // 1.
        entry.shape = capsule(capsuleCollider->radius * std::max(scale.x, scale.z),
                              capsuleCollider->height * scale.y);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
        if (std::string fault = buildMesh(entry, *mesh, scale); !fault.empty()) return fault;
    } else {
        return "this collider class has no shape";
    }
    // The signed scale is used here, so a centre of (1, 0, 0) under scale (-2, 1, 1) lands at (-2,
    // 0, 0), on the mirrored side.
    entry.offset = btTransform(btQuaternion::getIdentity(), toBullet(collider.center * lossyScale));
    return {};
}

}  // namespace kestrel
