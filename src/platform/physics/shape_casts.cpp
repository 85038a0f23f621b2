// Exact ray and sphere casts and sphere overlaps against our shapes. Every test runs in the
// shape's own frame in double precision: a 600 m ground box then resolves a face a micrometre
// from the start as well as a unit box does. A sphere cast is a ray against the shape grown by
// the sphere's radius: a box grows into three slabs and twelve rounded edges, a capsule or a
// sphere into a fatter one, a triangle into a slab over its face and three rounded edges.

#include "platform/physics/shape_casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math_types.h"

namespace kestrel {

namespace {

using Vec = glm::dvec3;

constexpr double kNever = std::numeric_limits<double>::infinity();

Vec toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 toBt(Vec v) {
    return {btScalar(v.x), btScalar(v.y), btScalar(v.z)};
}

// A shape's pose: world = basis · local + origin.
struct Frame {
    glm::dmat3 basis{1};
    Vec origin{0};

    Vec pointToLocal(Vec p) const { return (p - origin) * basis; }  // basisᵀ · (p − origin)
    Vec directionToLocal(Vec d) const { return d * basis; }
    Vec pointToWorld(Vec p) const { return basis * p + origin; }
    Vec directionToWorld(Vec d) const { return basis * d; }
    Frame then(const Frame& child) const {
        return {basis * child.basis, pointToWorld(child.origin)};
    }
};

Frame frameOf(const btTransform& pose) {
    Frame frame;
    const btMatrix3x3& m = pose.getBasis();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            frame.basis[column][row] = m[row][column];
    frame.origin = toVec(pose.getOrigin());
    return frame;
}

struct Ray {
    Vec origin, direction;  // direction unit
    double length;
};

// Where a ray enters a solid: the distance and the outward normal there.
struct Entry {
    double t = kNever;
    Vec normal{0, 1, 0};
};

// ---- rays against solids; none is entered from a start inside it or on its surface ---------

// Takes `found` when it is nearer than what `best` holds.
void keepNearer(Entry& best, const Entry& found) {
    if (found.t < best.t) best = found;
}

// The box |x_i| <= half_i.
Entry enterBox(const Ray& ray, Vec half) {
    double near = -kNever, far = kNever;
    int axis = 0;
    for (int i = 0; i < 3; ++i) {
        double o = ray.origin[i], d = ray.direction[i];
        if (d == 0) {
            if (std::abs(o) > half[i]) return {};
            continue;
        }
        double t0 = (-half[i] - o) / d, t1 = (half[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > near) {
            near = t0;
            axis = i;
        }
        far = std::min(far, t1);
    }
    if (near > far || near <= 0 || near > ray.length) return {};
    Entry entry{near, Vec(0)};
    entry.normal[axis] = ray.direction[axis] < 0 ? 1 : -1;
    return entry;
}

Entry enterSphere(const Ray& ray, Vec centre, double radius) {
    Vec w = ray.origin - centre;
    double c = glm::dot(w, w) - radius * radius;
    double b = glm::dot(w, ray.direction);
    if (c <= 0 || b >= 0) return {};  // inside or touching, or moving away
    double disc = b * b - c;
    if (disc < 0) return {};
    double t = c / (-b + std::sqrt(disc));  // the nearer root, without cancellation
    if (t > ray.length) return {};
    return {t, glm::normalize(w + ray.direction * t)};
}

Vec closestOnSegment(Vec p, Vec a, Vec b) {
    Vec ab = b - a;
    double length2 = glm::dot(ab, ab);
    double s = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return a + ab * s;
}

double distance2(Vec a, Vec b) {
    Vec d = a - b;
    return glm::dot(d, d);
}

// The capsule of points within `radius` of the segment a–b.
Entry enterCapsule(const Ray& ray, Vec a, Vec b, double radius) {
    if (distance2(ray.origin, closestOnSegment(ray.origin, a, b)) <= radius * radius) return {};
    Entry best;
    Vec axis = b - a;
    double length = glm::length(axis);
    if (length > 0) {
        // the round side: the infinite cylinder, kept where the entry lies along the segment
        Vec u = axis / length, w = ray.origin - a;
        Vec along = ray.direction - u * glm::dot(ray.direction, u);
        Vec offset = w - u * glm::dot(w, u);
        double A = glm::dot(along, along), B = glm::dot(offset, along);
        double C = glm::dot(offset, offset) - radius * radius;
        double disc = B * B - A * C;
        if (A > 0 && C > 0 && B < 0 && disc >= 0) {
            double t = C / (-B + std::sqrt(disc));
            double s = glm::dot(w + ray.direction * t, u);
            if (s >= 0 && s <= length && t <= ray.length)
                best = {t, glm::normalize(offset + along * t)};
        }
    }
    keepNearer(best, enterSphere(ray, a, radius));
    keepNearer(best, enterSphere(ray, b, radius));
    return best;
}

// A ray may cross a triangle from either side; the normal faces the ray.
Entry crossTriangle(const Ray& ray, const Vec v[3]) {
    Vec n = glm::cross(v[1] - v[0], v[2] - v[0]);
    double facing = glm::dot(n, ray.direction);
    if (facing == 0) return {};
    double t = glm::dot(n, v[0] - ray.origin) / facing;
    if (!(t > 0) || t > ray.length) return {};
    Vec p = ray.origin + ray.direction * t;
    for (int i = 0; i < 3; ++i)  // edges included, so a ray down a shared edge hits
        if (glm::dot(glm::cross(v[(i + 1) % 3] - v[i], p - v[i]), n) < 0) return {};
    return {t, glm::normalize(facing > 0 ? -n : n)};
}

// ---- the grown shapes a sphere cast is a ray against ---------------------------------------

Entry enterRoundedBox(const Ray& ray, Vec half, double radius) {
    Entry best;
    for (int i = 0; i < 3; ++i) {
        Vec slab = half;
        slab[i] += radius;
        keepNearer(best, enterBox(ray, slab));
    }
    for (int i = 0; i < 3; ++i) {  // the four edges along each axis
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (double sj : {-1.0, 1.0})
            for (double sk : {-1.0, 1.0}) {
                Vec a(0), b(0);
                a[i] = -half[i];
                b[i] = half[i];
                a[j] = b[j] = sj * half[j];
                a[k] = b[k] = sk * half[k];
                keepNearer(best, enterCapsule(ray, a, b, radius));
            }
    }
    return best;
}

bool insideTriangle(Vec p, const Vec v[3], Vec n) {
    for (int i = 0; i < 3; ++i)
        if (glm::dot(glm::cross(v[(i + 1) % 3] - v[i], p - v[i]), n) < 0) return false;
    return true;
}

Entry enterRoundedTriangle(const Ray& ray, const Vec v[3], double radius) {
    Entry best;
    Vec n = glm::cross(v[1] - v[0], v[2] - v[0]);
    double area = glm::length(n);
    if (area > 0) {
        n /= area;
        double height = glm::dot(n, ray.origin - v[0]);
        double side = height > 0 ? 1 : -1;
        double closing = glm::dot(n, ray.direction) * side;  // < 0 while nearing the face
        if (std::abs(height) > radius && closing < 0) {
            double t = (std::abs(height) - radius) / -closing;
            Vec onFace = ray.origin + ray.direction * t - n * (side * radius);
            if (t <= ray.length && insideTriangle(onFace, v, n)) best = {t, n * side};
        }
    }
    for (int i = 0; i < 3; ++i)
        keepNearer(best, enterCapsule(ray, v[i], v[(i + 1) % 3], radius));
    return best;
}

// The point of the triangle nearest to p (by the regions of its corners, edges and face).
Vec closestOnTriangle(Vec p, const Vec v[3]) {
    Vec a = v[0], b = v[1], c = v[2];
    Vec ab = b - a, ac = c - a, ap = p - a;
    double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec bp = p - b;
    double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec cp = p - c;
    double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    double sum = va + vb + vc;
    if (!(sum > 0)) return closestOnSegment(p, a, b);  // a degenerate triangle
    return a + ab * (vb / sum) + ac * (vc / sum);
}

// ---- one convex shape ----------------------------------------------------------------------

Vec capsuleEnd(const btCapsuleShape& capsule, double sign) {
    Vec end(0);
    end[capsule.getUpAxis()] = sign * capsule.getHalfHeight();
    return end;
}

// How far the point lies outside the convex shape (≤ 0 touching or inside); false for a shape
// that is not one of ours.
bool convexGap(const btCollisionShape& shape, Vec p, double& gap) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            Vec half = toVec(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            gap = glm::length(p - glm::clamp(p, -half, half));
            if (gap == 0) gap = -1;  // inside (the depth is not needed)
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            gap = glm::length(p) - static_cast<const btSphereShape&>(shape).getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            Vec axis = closestOnSegment(p, capsuleEnd(capsule, -1), capsuleEnd(capsule, 1));
            gap = glm::length(p - axis) - capsule.getRadius();
            return true;
        }
        default:
            return false;
    }
}

// The ray's entry into the convex shape grown by `radius`; false for a shape not of ours.
bool enterConvex(const btCollisionShape& shape, const Ray& ray, double radius, Entry& entry) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            Vec half = toVec(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            entry = radius > 0 ? enterRoundedBox(ray, half, radius) : enterBox(ray, half);
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            entry = enterSphere(ray, Vec(0),
                                static_cast<const btSphereShape&>(shape).getRadius() + radius);
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            entry = enterCapsule(ray, capsuleEnd(capsule, -1), capsuleEnd(capsule, 1),
                                 capsule.getRadius() + radius);
            return true;
        }
        default:
            return false;
    }
}

// ---- triangle meshes -----------------------------------------------------------------------

// Hands each triangle Bullet finds to `each`, in double precision.
template <class Each>
struct TriangleVisitor : btTriangleCallback {
    explicit TriangleVisitor(Each& each) : each(each) {}
    void processTriangle(btVector3* triangle, int, int) override {
        Vec v[3] = {toVec(triangle[0]), toVec(triangle[1]), toVec(triangle[2])};
        each(static_cast<const Vec*>(v));
    }
    Each& each;
};

// A little more than the radius, so float rounding of a search box loses no triangle.
btVector3 searchReach(double radius) {
    btScalar reach = btScalar(radius * (1 + 1e-5) + 1e-4);
    return {reach, reach, reach};
}

// Bullet walks only the triangles whose boxes the swept box meets; `each(v)` sees them.
template <class Each>
void sweepTriangles(const btBvhTriangleMeshShape& mesh, const Ray& ray, double radius, Each each) {
    TriangleVisitor<Each> visitor(each);
    btVector3 from = toBt(ray.origin), to = toBt(ray.origin + ray.direction * ray.length);
    auto& walked = const_cast<btBvhTriangleMeshShape&>(mesh);  // Bullet's walks are not const
    walked.performConvexcast(&visitor, from, to, -searchReach(radius), searchReach(radius));
}

// The mesh's nearest entry; none when a sphere cast starts touching any triangle.
Entry castMesh(const btBvhTriangleMeshShape& mesh, const Ray& ray, double radius) {
    Entry best;
    bool touching = false;
    sweepTriangles(mesh, ray, radius, [&](const Vec* v) {
        if (radius == 0) {
            keepNearer(best, crossTriangle(ray, v));
        } else if (distance2(ray.origin, closestOnTriangle(ray.origin, v)) <= radius * radius) {
            touching = true;
        } else {
            keepNearer(best, enterRoundedTriangle(ray, v, radius));
        }
    });
    return touching ? Entry{} : best;
}

// ---- shapes in their poses -----------------------------------------------------------------

// `each(shape, frame, part)` for the shape itself, or for each child of a compound (the part).
template <class Each>
void eachPart(const btCollisionShape& shape, const Frame& frame, Each each) {
    if (!shape.isCompound()) {
        each(shape, frame, -1);
        return;
    }
    auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        each(*compound.getChildShape(i), frame.then(frameOf(compound.getChildTransform(i))), i);
}

// The hit of the cast on one shape that is no compound.
void castPart(const btCollisionShape& shape, const Frame& frame, const ShapeCast& cast, int part,
              std::vector<ShapeHit>& hits) {
    Ray ray{frame.pointToLocal(toVec(cast.from)),
            glm::normalize(frame.directionToLocal(toVec(cast.direction))), cast.length};
    Entry entry;
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        entry = castMesh(static_cast<const btBvhTriangleMeshShape&>(shape), ray, cast.radius);
    } else {
        double gap = 0;
        bool ours = convexGap(shape, ray.origin, gap);
        // A sphere that starts overlapping or touching the shape does not see it.
        if (!ours || (cast.radius > 0 && gap <= cast.radius)) return;
        enterConvex(shape, ray, cast.radius, entry);
    }
    if (!(entry.t <= cast.length)) return;
    Vec normal = glm::normalize(frame.directionToWorld(entry.normal));
    Vec centre = toVec(cast.from) + toVec(cast.direction) * entry.t;
    hits.push_back({part, entry.t, toBt(normal), toBt(centre - normal * cast.radius)});
}

// Whether a shape that is no compound lies within `radius` of the centre (touching counts).
bool isNear(const btCollisionShape& shape, const Frame& frame, Vec centre, double radius) {
    Vec local = frame.pointToLocal(centre);
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        bool near = false;
        auto touches = [&](const Vec* v) {
            near = near || distance2(local, closestOnTriangle(local, v)) <= radius * radius;
        };
        TriangleVisitor<decltype(touches)> visitor(touches);
        static_cast<const btBvhTriangleMeshShape&>(shape).processAllTriangles(
            &visitor, toBt(local) - searchReach(radius), toBt(local) + searchReach(radius));
        return near;
    }
    double gap = 0;
    return convexGap(shape, local, gap) && gap <= radius;
}

}  // namespace

void castShape(const btCollisionShape& shape, const btTransform& pose, const ShapeCast& cast,
               std::vector<ShapeHit>& hits) {
    eachPart(shape, frameOf(pose), [&](const btCollisionShape& leaf, const Frame& frame, int part) {
        castPart(leaf, frame, cast, part, hits);
    });
}

void partsNear(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
               double radius, std::vector<int>& parts) {
    eachPart(shape, frameOf(pose), [&](const btCollisionShape& leaf, const Frame& frame, int part) {
        if (isNear(leaf, frame, toVec(centre), radius)) parts.push_back(part);
    });
}

}  // namespace kestrel
