#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PHYSICS
#error "physics_world_impl.h is private to its module: include platform/physics/physics_world.h"
#endif
// The Bullet side of the physics world. Private to src/platform/physics/: nothing outside this
// folder includes it, so Bullet never reaches game code.
//
// Every Bullet collision object stands for one Participant: a body (the compound of its solid
// colliders), or one collider of its own (a static collider, a trigger, a mesh, a capsule mover).
// Components join and leave at once; the work that needs the scene graph (which body a collider
// belongs to, rebuilding a body's shape, making joints) waits in lists until flush(), which runs
// before each step and before each query, so a scene of many parts builds each body once.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/indexed_list.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_types.h"

namespace kestrel {

class Engine;
class Collider;
class Rigidbody;
class Joint;
class GameObject;
class Transform;
struct BodyEntry;
struct PhysicsWorldImpl;

enum class Motion { Static, Kinematic, Dynamic };

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

struct Participant {
    PhysicsWorldImpl* world = nullptr;
    uint32_t id = 0;            // join order; pairs are keyed and sorted by it
    BodyEntry* body = nullptr;  // the body it is or belongs to
    bool isBody = false;        // this participant is the body's own compound
    bool mover = false;         // a capsule mover
    bool trigger = false;
    int layer = 0;  // as last given to Bullet
    bool badPoseReported = false;
    Pose synced;      // the node's pose as Bullet last had it
    size_t slot = 0;  // its place in the world's list of owned entries
};

struct ColliderEntry : Participant {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh colliders keep their baked triangles here; Bullet's shape points into them.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionObject> object3d;      // when not part of a body's compound
    btTransform offset = btTransform::getIdentity();  // centre offset, in the node's frame
    btTransform inBody = btTransform::getIdentity();  // solid body part: from the body's frame
    bool homed = false;                               // attached to a body or standing alone
    float builtRadius = 0, builtHeight = 0;           // mover: the capsule Bullet has
    Vector3 builtCenter{0, 0, 0};
    IndexedListPlace unhomedPlace;  // in the world's list of entries waiting for a home
};
inline IndexedListPlace& indexedListPlace(ColliderEntry& entry) {
    return entry.unhomedPlace;
}

struct JointEntry {
    PhysicsWorldImpl* world = nullptr;
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    bool failed = false;   // reported; tried again when bodies change
    bool waiting = false;  // a body answers queries only for now; made when it is rebuilt
    size_t slot = 0;       // its place in the world's list of joints
};

struct BodyEntry : Participant {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> bullet;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> emptyShape;  // a body with triggers only still moves
    std::vector<ColliderEntry*> solids;        // compound children, in child order
    std::vector<ColliderEntry*> triggers;      // triggers moving with the body
    std::vector<JointEntry*> joints;
    bool inBullet = false;
    bool dirty = true;
    bool killed = false;     // fell below the kill height
    bool kinematic = false;  // as Bullet has it
    bool queryOnly = false;  // kept in the query world, not the simulated one
    btVector3 velocityChange{0, 0, 0};
    btVector3 angularVelocityChange{0, 0, 0};
    Vector3 velocityBeforeStep{0, 0, 0};
};

// Rejects the pairs no event and no response can come from, and those of ignored colliders.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PairRecord {
    uint64_t key;
    Participant* a;  // the lower id
    Participant* b;
    const btPersistentManifold* manifold;
    bool trigger;
    int partA, partB;  // which collider of a compound body touches (-1: its first)
};

enum class EventPhase { Enter, Stay, Exit };

// An event copied out of Bullet after the step: handles only, so hooks may change the world.
struct PhysicsEvent {
    EventPhase phase = EventPhase::Enter;
    bool trigger = false;
    Ref<Collider> colliderA, colliderB;
    Ref<Rigidbody> bodyA, bodyB;
    std::vector<ContactPoint> points;  // as A sees them: normals point from B toward A
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

struct MoverHit {
    bool hit = false;
    float distance = 0;  // along the motion
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(Engine& engine);
    ~PhysicsWorldImpl();

    // ---- joining and leaving (physics_entries.cpp) ----------------------------------------
    void joinCollider(Collider& collider);
    void leaveCollider(Collider& collider);
    void joinBody(Rigidbody& rigidbody);
    void leaveBody(Rigidbody& rigidbody);
    void joinJoint(Joint& joint);
    void leaveJoint(Joint& joint);
    void bodyChanged(BodyEntry& body);
    void applyFreeze(BodyEntry& body);  // Rigidbody::constraints as Bullet's axis factors  // mass,
                                        // kinematic, constraints: rebuilt at the flush
    // Homes waiting colliders, rebuilds changed bodies and makes waiting joints.
    void flush() {
        if (pendingWork) flushPending();
    }
    void flushPending();
    void home(ColliderEntry& entry);
    void unhome(ColliderEntry& entry);
    void detach(BodyEntry& body);  // out of Bullet (joints too) until the next flush rebuilds it
    void rebuild(BodyEntry& body);
    void make(JointEntry& joint);
    void release(JointEntry& joint);

    // ---- the step (physics_world.cpp) ------------------------------------------------------
    void syncFromNodes();
    void applyBodyInputs(float step);
    void writeBackBodies();
    void updateLayer(Participant& participant, btCollisionObject& object, int layer);
    // Where a body's Bullet object is kept while it is in Bullet.
    btCollisionWorld& worldOf(const BodyEntry& body) {
        return body.queryOnly ? queryWorld : static_cast<btCollisionWorld&>(world);
    }
    void removeFromBullet(BodyEntry& body);
    void fitQueryBox(btRigidBody& body);  // the box of a body that answers queries only

    // ---- the capsule mover (mover_sweep.cpp) --------------------------------------------
    MoverHit sweepMover(const ColliderEntry& mover, btVector3 from, btVector3 motion);
    // Whether a floor the mover could stand on lies just under the point.
    bool floorUnder(const ColliderEntry& mover, btVector3 point, float walkableY);
    // Takes up a changed radius, height or centre; false (and one error line) when invalid.
    bool refreshMover(ColliderEntry& mover);
    void placeMover(ColliderEntry& mover);  // Bullet's capsule to the node

    // ---- events (physics_events.cpp) -------------------------------------------------------
    void gatherEvents();
    void dispatchEvents();
    void forgetPairsOf(const Participant& participant);

    // ---- helpers ---------------------------------------------------------------------------
    Motion motion(const Participant& participant) const;
    Collider* representative(const Participant& participant, int childIndex) const;
    uint32_t maskOf(int layer) const { return layerMatrix[layer]; }
    bool ignored(const Participant& a, const Participant& b) const;
    // Whether Bullet should pair the two at all: some response or some event can come of it.
    bool interacts(const Participant& a, const Participant& b) const;
    GameObject& objectOf(const Participant& participant) const;
    void error(const std::string& text) const;
    Pose nodePose(Transform& node) const;
    btTransform colliderWorld(const ColliderEntry& entry, const Pose& node) const;

    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;
    // The bodies that answer queries only (Rigidbody::queryOnlyWhileKinematic): a broadphase of
    // their own that only ever updates its boxes and never looks for pairs. Every query and
    // every mover sweep looks in both worlds.
    btNullPairCache queryPairs;
    btDbvtBroadphase queryBroadphase{&queryPairs};
    btCollisionWorld queryWorld{&dispatcher, &queryBroadphase, &configuration};

    Vector3 gravity{0, -9.81f, 0};
    float killHeight = -1000;
    bool queriesHitTriggers = true;
    uint32_t layerMatrix[32];
    uint32_t nextId = 1;

    // Owned entries, in join order until a removal, which moves the last one into the hole: a
    // scene of any size tears down in linear time.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    IndexedList<ColliderEntry> unhomed;
    std::vector<JointEntry*> pendingJoints;
    bool pendingWork = false;

    std::unordered_set<uint64_t> ignoredPairs;            // collider ids, lower first
    std::vector<PairRecord> previousPairs, currentPairs;  // sorted by key
    std::vector<PhysicsEvent> events;
    size_t eventCount = 0;
};

inline uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}
inline Participant* participantOf(const btCollisionObject* object) {
    return static_cast<Participant*>(object->getUserPointer());
}

}  // namespace kestrel
