// The walk of an exact cast through the world's broadphase, as Bullet's own ray test walks it.

#include "platform/physics/shape_casts.h"

namespace kestrel {

WorldCast::WorldCast(const ShapeCast& cast) : cast(cast) {
    for (int i = 0; i < 3; ++i) {
        btScalar d = cast.direction[i];
        // A zero component has no reciprocal, so a huge value stands in for it. Direction (0, 0,
        // -1) gives signs 0, 0, 1.
        m_rayDirectionInverse[i] = d == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d;
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = btScalar(cast.length);
}

void WorldCast::run(btCollisionWorld& world) {
    btVector3 to = cast.from + cast.direction * btScalar(cast.length);
    btScalar r = btScalar(cast.radius);
    world.getBroadphase()->rayTest(cast.from, to, *this, btVector3(-r, -r, -r), btVector3(r, r, r));
}

bool WorldCast::process(const btBroadphaseProxy* proxy) {
    if (!wants(*proxy)) return true;
    auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // castShape() appends, so the previous object's hits must go first.
    hits_.clear();
    // Passes the member, so a length that found() has already shortened also limits the test
    // against this object.
    castShape(*object.getCollisionShape(), object.getWorldTransform(), cast, hits_);
    for (const ShapeHit& hit : hits_)
        found(object, hit);
    return true;
}

}  // namespace kestrel
