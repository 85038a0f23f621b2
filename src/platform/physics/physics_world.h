#pragma once
// The physics world: a subsystem that steps the rigid bodies at the engine's fixed steps, answers
// casts, keeps the layer collision matrix and delivers contact and trigger events to the
// behaviours of the objects involved (also to disabled ones), after each step and never from
// inside the simulation. Components join it when they become active; game code reaches it through
// Engine::subsystem<PhysicsWorld>().
//
// Events per step, triggers first, then contacts: enter on the first step two colliders touch,
// stay on each later step, exit on the first step they no longer do. Contacts need a dynamic body
// on one side and no trigger; trigger events need a trigger and a body (dynamic, kinematic or a
// capsule mover) on one side. A participant that is destroyed or hidden gets no exit, nor does
// its partner.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"
#include "platform/physics/physics_types.h"

namespace kestrel {

class StateHash;

class Engine;
class Collider;
struct PhysicsWorldImpl;

class PhysicsWorld final : public Subsystem {
public:
    static std::unique_ptr<PhysicsWorld> create(Engine& engine);
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    std::string_view name() const override { return "physics"; }
    int order() const override { return subsystem_order::kPhysics; }
    void beforePhysicsStep() override;
    void physicsStep(float step) override;
    void afterPhysicsStep() override;

    // ---- settings -----------------------------------------------------------------------
    Vector3 gravity() const;
    void setGravity(Vector3 gravity);  // (0, -9.81, 0) by default
    // Bodies that fall below this height are reported once and put to sleep.
    float killHeight() const;
    void setKillHeight(float height);  // -1000 by default
    // Whether casts see triggers when a query doesn't say; true by default.
    // Folds where every body in the world stands into `hash`, in the order they joined: the
    // physics' part of a recorded run's digest.
    void digestBodies(StateHash& hash) const;

    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);
    // The layer collision matrix, symmetric; every pair of layers collides by default.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // Ignores (or stops ignoring) every contact and trigger event between the two, also when they
    // already touch. Lost when either leaves the world.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    // ---- queries: they see poses as of the last step, or of syncTransforms() --------------
    // Casts are exact: a face is hit however near the start it lies and however grazing the
    // ray. A collider the cast starts in or touches (a ray's origin inside it or on its
    // surface, a sphere overlapping or touching it) is not seen at all, so a shot from inside
    // the shooter's own capsule passes out of it; anything at a distance above zero is hit.
    // A mesh has no inside: rays hit its triangles from either side.
    //
    // The closest hit along the ray.
    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = kInfiniteDistance, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider along the ray, once each (where the ray meets it first), in no
    // particular order.
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction,
                                       float maxDistance = kInfiniteDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // A thick ray: the sphere swept from `origin`; colliders it overlaps at the start are skipped.
    bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance,
                    uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The colliders touching or inside the sphere.
    std::vector<Collider*> overlapSphere(Vector3 center, float radius,
                                         uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Takes up node moves made by script since the last step, for casts that must see them now.
    void syncTransforms();

    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace kestrel
