#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

Collider::~Collider() {
    // Leaving touches only the world's own records, so it is safe while the object is going.
    if (entry_) entry_->world->leaveCollider(*this);
}

void Collider::onActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy)
        engine().subsystem<PhysicsWorld>().impl().joinCollider(*this);
    else if (entry_)
        entry_->world->leaveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_ && entry_->body ? entry_->body->rigidbody : nullptr;
}

void Collider::describe(Describe<Collider>& d) {
    d.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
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
