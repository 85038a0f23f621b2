#pragma once
// Colliders: the shapes of the physics world, as components. A collider on an object with a
// Rigidbody, or on a child of one, moves with that body; any other collider is static and follows
// its node when script moves it. Sizes are in the object's local units and scale with its node's
// scale at the moment the collider joins the world; sizes, the centre and isTrigger are read
// then, so a change takes effect when it joins again (hide and show the object). The object's
// layer, read every step, decides what it meets (PhysicsWorld's layer matrix) and which casts
// see it. A body's colliders on child objects keep the offset they had when the body was built.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/physics/physics_types.h"

namespace kestrel {

class Rigidbody;
struct ColliderEntry;

class Collider : public Component {
public:
    ~Collider() override;

    Vector3 center{0, 0, 0};  // offset of the shape from the node, in local space
    // A trigger reports objects entering and leaving it and never blocks anything.
    bool isTrigger = false;
    // Ground for the soldiers' navigation mesh: every fixed, solid collider goes into the mesh
    // built when the scene loads, as ground where it is marked walkable (and its slope allows),
    // else as an obstacle only.
    bool walkable = false;

    // The world-space box around the shape as the world has it; a collider outside the world
    // gives an empty box at its node.
    Bounds bounds() const;

    // The body this collider moves with, or none for a static collider.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the world (active, with valid sizes).
    bool inWorld() const { return entry_ != nullptr; }

    static void describe(Describe<Collider>& d);

protected:
    Collider();  // out of line: the surface below is complete only in collider.cpp
    void onActiveChanged(bool activeInHierarchy) override;

private:
    friend struct PhysicsWorldImpl;
    friend struct ColliderEntry;
    friend class CharacterController;
    friend class PhysicsWorld;
    class WalkableSurface;
    void joinNavigation();
    void leaveNavigation();

    ColliderEntry* entry_ = nullptr;
    std::unique_ptr<WalkableSurface> surface_;  // registered with navigation while in the mesh
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};  // full edge lengths [Limits: > 0 each]
    static void describe(Describe<BoxCollider>& d);
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // [Limits: > 0]
    static void describe(Describe<SphereCollider>& d);
};

// A capsule standing along the node's y axis: `height` is the total height, caps included.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;  // [Limits: > 0]
    float height = 2;     // [Limits: >= 2 * radius]
    static void describe(Describe<CapsuleCollider>& d);
};

// A static triangle mesh for terrain and buildings: `vertices` in local space, `indices` three
// per triangle. It never moves with a body; moving its node moves it like any static collider.
class MeshCollider final : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // [Limits: a multiple of 3, each < vertices.size()]
    static void describe(Describe<MeshCollider>& d);
};

}  // namespace kestrel
