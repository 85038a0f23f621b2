#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

// A fixed collider's surfaces, as the navigation mesh builder takes them: its world box, or a
// mesh collider's own triangles; ground when the collider is marked walkable, else an obstacle.
class Collider::WalkableSurface final : public NavMeshSource {
public:
    WalkableSurface(const Collider& collider, NavigationWorld& world)
        : collider_(collider), world_(world) {
        world_.addSource(*this);
    }
    ~WalkableSurface() override { world_.removeSource(*this); }

    bool walkable() const override { return collider_.walkable; }
    // A box standing straight, or the upright box a round shape gives, is solid to the ground;
    // a mesh may be open or hollow, and a tilted box is no prism over its footprint.
    bool solid() const override {
        if (dynamic_cast<const MeshCollider*>(&collider_)) return false;
        if (!dynamic_cast<const BoxCollider*>(&collider_)) return true;
        return (collider_.transform().rotation() * Vector3{0, 1, 0}).y > 0.9999f;
    }

    void appendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override {
        const Transform& node = collider_.transform();
        if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider_)) {
            const int base = int(vertices.size());
            for (Vector3 local : mesh->vertices)
                vertices.push_back(node.transformPoint(local));
            for (int index : mesh->indices)
                indices.push_back(base + index);
            return;
        }
        if (auto* box = dynamic_cast<const BoxCollider*>(&collider_)) {
            appendBoxTriangles(node.transformPoint(box->center), box->size * node.lossyScale(),
                               node.rotation(), vertices, indices);
            return;
        }
        // Round shapes give the box around them: ground is rarely a ball.
        Bounds around = collider_.bounds();
        appendBoxTriangles(around.center, around.extents * 2.0f, {1, 0, 0, 0}, vertices, indices);
    }

private:
    const Collider& collider_;
    NavigationWorld& world_;
};

Collider::Collider() = default;

Collider::~Collider() {
    // Leaving touches only the world's own records, so it is safe while the object is going.
    if (entry_) entry_->world->leaveCollider(*this);
}

void Collider::onActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy) {
        engine().subsystem<PhysicsWorld>().impl().joinCollider(*this);
        joinNavigation();
    } else {
        leaveNavigation();
        if (entry_) entry_->world->leaveCollider(*this);
    }
}

void Collider::joinNavigation() {
    // Only what stays put and blocks: a body's collider moves, a trigger is walked through, and
    // a capsule mover is a character, not scenery.
    if (isTrigger || !inWorld() || gameObject().getComponentInParent<Rigidbody>() ||
        dynamic_cast<const CharacterController*>(this))
        return;
    surface_ = std::make_unique<WalkableSurface>(*this, engine().subsystem<NavigationWorld>());
}

void Collider::leaveNavigation() {
    surface_.reset();
}

Bounds Collider::bounds() const {
    const Transform& node = transform();
    if (!entry_ || !entry_->shape) return {node.position(), {0, 0, 0}};
    btTransform world(toBullet(node.rotation()), toBullet(node.position()));
    btVector3 low, high;
    entry_->shape->getAabb(world * entry_->offset, low, high);
    return {fromBullet((low + high) * 0.5f), fromBullet((high - low) * 0.5f)};
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_ && entry_->body ? entry_->body->rigidbody : nullptr;
}

void Collider::describe(Describe<Collider>& d) {
    d.field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("walkable", &Collider::walkable);
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    d.inherit<Collider>().field("size", &BoxCollider::size);
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.inherit<Collider>().field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    d.inherit<Collider>()
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);
}

}  // namespace kestrel
