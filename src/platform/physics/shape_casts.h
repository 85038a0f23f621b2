#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PHYSICS
#error "shape_casts.h is private to its module: include platform/physics/physics_world.h"
#endif
// Exact casts against the shapes the colliders build (box, sphere, capsule, triangle mesh, and
// the compound of a body's parts), worked in double precision in each shape's own frame.
//
// Bullet's own convex ray test stops refining within about a centimetre of a surface (more on
// large boxes), so a ray that starts that near a face, or crosses it at a grazing angle, sees
// nothing; these tests have no such blind distance. Their one rule about the start: a cast that
// begins inside a collider or touching it (a ray's origin on its surface, a sphere that overlaps
// or touches it) does not see that collider at all, neither the face it leaves through nor any
// other; at any distance above zero it does. A triangle mesh has no inside: a ray hits either
// side of its triangles, and a sphere cast skips the mesh when it starts touching any of them.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace kestrel {

// A cast in world space: a ray when the radius is 0, else a sphere swept along it.
struct ShapeCast {
    btVector3 from{0, 0, 0};
    btVector3 direction{0, 0, 1};  // unit
    double length = 0;
    double radius = 0;
};

struct ShapeHit {
    int part = -1;              // the child of a compound shape, -1 for a shape of its own
    double distance = 0;        // along the cast
    btVector3 normal{0, 1, 0};  // unit, in world space, facing the cast
    btVector3 point{0, 0, 0};   // where the surface is met, in world space
};

// Every part of the shape the cast reaches within its length, at most one hit per part (the
// nearest); `hits` is appended to.
void castShape(const btCollisionShape& shape, const btTransform& pose, const ShapeCast& cast,
               std::vector<ShapeHit>& hits);

// The parts of the shape within `radius` of `centre` (touching counts); `parts` is appended to
// (-1 for a shape of its own).
void partsNear(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
               double radius, std::vector<int>& parts);

// A cast through the world: the broadphase finds the objects whose boxes the cast's swept box
// meets, and each that wants() lets through is cast against exactly; found() hears every hit.
class WorldCast : public btBroadphaseRayCallback {
public:
    explicit WorldCast(const ShapeCast& cast);
    void run(btCollisionWorld& world);

    // found() may shorten the cast to what it still wants (the nearest hit so far).
    ShapeCast cast;

protected:
    virtual bool wants(const btBroadphaseProxy& proxy) const = 0;
    virtual void found(const btCollisionObject& object, const ShapeHit& hit) = 0;

private:
    bool process(const btBroadphaseProxy* proxy) override;
    std::vector<ShapeHit> hits_;
};

}  // namespace kestrel
