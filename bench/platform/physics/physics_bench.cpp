// What our physics world costs over Bullet used directly: closest-hit rays and sphere casts
// through our exact casts, and one step of a pile of dynamic bodies with contact events
// delivered to behaviours.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/ratios.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using namespace kestrel;

namespace {

constexpr int kRays = 1000;
constexpr float kCastRadius = 0.3f;
constexpr int kStaticBoxes = 500;
constexpr int kDynamicBodies = 200;
constexpr int kSteps = 300;  // each step run measures one step of the same six seconds

std::unique_ptr<Engine> quietEngine() {
    EngineOptions options;
    options.echoLog = false;
    return std::make_unique<Engine>(options);
}

// 500 unit boxes on a 25 by 20 grid, two metres apart.
Vector3 staticBoxAt(int i) {
    // The remainder picks the column and the integer division the row: box 26 sits at x 2, z 2,
    // and the last, 499, at x 48, z 38. A centre at 0.5 puts every box between y 0 and y 1.
    return {2.0f * (i % 25), 0.5f, 2.0f * (i / 25)};
}

struct Ray {
    Vector3 from, to;
};

// The same 1,000 rays each run: from above the grid, down and across it, 40 m long.
std::vector<Ray> rays() {
    std::vector<Ray> out;
    // The fixed seed gives our world and Bullet the same rays within a build, so their times and
    // hit counts can be compared.
    uint32_t state = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and always below 1.
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kRays; ++i) {
        // Heights run from 3 to 7, so even a 0.3 m sphere starts clear of the box tops at y 1.
        Vector3 from{next() * 50, 3 + next() * 4, next() * 40};
        // The y part is never above -0.3, so the vector can't have zero length. At its shallowest,
        // (0.5, -0.3, 0.5), it drops about 0.39 m per metre, or 15.6 m over the 40 m, enough to
        // pass through the whole layer of boxes.
        Vector3 direction = glm::normalize(Vector3(next() - 0.5f, -0.3f - next(), next() - 0.5f));
        out.push_back({from, from + direction * 40.0f});
    }
    return out;
}

// Our world of the 500 boxes; `cast` runs one cast and says whether it hit.
template <class Cast>
void castThroughOurWorld(benchmark::State& state, Cast cast) {
    auto engine = quietEngine();
    {
        Engine::Construction construction(*engine);
        for (int i = 0; i < kStaticBoxes; ++i) {
            GameObject& box = engine->createObject("Box");
            box.transform().setPosition(staticBoxAt(i));
            box.addComponent<BoxCollider>();
        }
    }
    PhysicsWorld& world = engine->subsystem<PhysicsWorld>();
    // No physics step runs in this benchmark, so the sync is called by hand, after the boxes are
    // placed and before the first timed cast.
    world.syncTransforms();
    std::vector<Ray> all = rays();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : all) {
            RaycastHit hit;
            // The direction passed on is the full 40 m vector, not a unit one, with its length
            // given separately. Working both out is part of the timed loop.
            Vector3 along = ray.to - ray.from;
            hits += cast(world, ray.from, along, glm::length(along), hit);
        }
    }
    benchmark::DoNotOptimize(hits);
    // Dividing by the iterations gives hits per pass over the 1,000 rays, a figure that can be
    // held against the Bullet run's even though the two run different numbers of iterations.
    state.counters["hits"] = double(hits) / double(state.iterations());
}

void raysThroughOurWorld(benchmark::State& state) {
    castThroughOurWorld(
        state, [](PhysicsWorld& world, Vector3 from, Vector3 along, float length, RaycastHit& hit) {
            return world.raycast(from, along, hit, length);
        });
}
BENCHMARK(raysThroughOurWorld)->Unit(benchmark::kMicrosecond);

// A bare Bullet world of its own: what the objects of a physics world are without us.
struct BareWorld {
    // Declaration order matters here: the world is built from pointers to the four members above
    // it, so they must be constructed before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half extents, so this is a 1 m cube, and the ground below is 100 by 1 by 100,
    // the size stepOurWorld gives its own.
    btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape groundBox{btVector3(50, 0.5f, 50)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() { world.setGravity({0, -9.81f, 0}); }
    ~BareWorld() {
        // The bodies are declared last and so are destroyed before the world, which must no longer
        // point at them by then.
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    // The shape is only borrowed and must outlive the body. The returned reference stays good as
    // more bodies are added, because the vector moves the owning pointers and not the bodies.
    btRigidBody& add(btBoxShape& shape, Vector3 position, float mass) {
        btVector3 inertia(0, 0, 0);
        // Bullet treats mass 0 as static, and such a body keeps zero inertia.
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia)));
        btRigidBody& body = *bodies.back();
        // With no motion state to supply a position, it is set here, before the body is added:
        // adding computes the bounds the broadphase searches, and the cast benchmarks never step
        // the world to refresh them.
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                           btVector3(position.x, position.y, position.z)));
        world.addRigidBody(&body);
        return body;
    }
};

// The bare world of the 500 boxes; `cast` runs one cast and says whether it hit.
template <class Cast>
void castThroughBullet(benchmark::State& state, Cast cast) {
    BareWorld bare;
    for (int i = 0; i < kStaticBoxes; ++i)
        bare.add(bare.unitBox, staticBoxAt(i), 0);
    std::vector<Ray> all = rays();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : all) {
            btVector3 from(ray.from.x, ray.from.y, ray.from.z), to(ray.to.x, ray.to.y, ray.to.z);
            hits += cast(bare.world, from, to);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = double(hits) / double(state.iterations());
}

void raysThroughBullet(benchmark::State& state) {
    castThroughBullet(state, [](btCollisionWorld& world, btVector3 from, btVector3 to) {
        // A callback remembers the closest hit fraction so far, so each ray needs a fresh one; a
        // reused one would ignore hits farther away than an earlier ray's.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        return callback.hasHit();
    });
}
BENCHMARK(raysThroughBullet)->Unit(benchmark::kMicrosecond);

void sphereCastsThroughOurWorld(benchmark::State& state) {
    castThroughOurWorld(
        state, [](PhysicsWorld& world, Vector3 from, Vector3 along, float length, RaycastHit& hit) {
            return world.sphereCast(from, kCastRadius, along, hit, length);
        });
}
BENCHMARK(sphereCastsThroughOurWorld)->Unit(benchmark::kMicrosecond);

void sphereCastsThroughBullet(benchmark::State& state) {
    btSphereShape sphere(kCastRadius);
    castThroughBullet(state, [&](btCollisionWorld& world, btVector3 from, btVector3 to) {
        btCollisionWorld::ClosestConvexResultCallback callback(from, to);
        // Both ends have the identity rotation, so the sphere is swept along a straight line
        // without turning.
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), callback);
        return callback.hasHit();
    });
}
BENCHMARK(sphereCastsThroughBullet)->Unit(benchmark::kMicrosecond);

// 200 unit boxes in two layers of ten by ten, dropped half a metre onto the ground.
Vector3 dynamicBodyAt(int i) {
    // Body 137 is in layer 1, cell 37, which puts it at x 10.5, y 2.1, z 4.5. The layers' centres
    // are 1.1 m apart, leaving a 0.1 m gap between unit boxes.
    int layer = i / 100, cell = i % 100;
    return {1.5f * (cell % 10), 1.0f + 1.1f * layer, 1.5f * (cell / 10)};
}

class ContactCounter final : public Behaviour {
public:
    long contacts = 0;
    void onContact(const Contact& c) override { contacts += long(c.points.size()); }
    void onContactStay(const Contact& c) override { contacts += long(c.points.size()); }
};

void stepOurWorld(benchmark::State& state) {
    auto engine = quietEngine();
    {
        Engine::Construction construction(*engine);
        GameObject& ground = engine->createObject("Ground");
        // Half the ground's 1 m thickness below zero puts its top at y 0, and x and z of 7 nearly
        // centre it under the crates, which span 0 to 13.5.
        ground.transform().setPosition({7, -0.5f, 7});
        ground.addComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < kDynamicBodies; ++i) {
            GameObject& box = engine->createObject("Crate");
            box.transform().setPosition(dynamicBodyAt(i));
            box.addComponent<BoxCollider>();
            box.addComponent<Rigidbody>();
            box.addComponent<ContactCounter>();
        }
    }
    PhysicsWorld& world = engine->subsystem<PhysicsWorld>();
    // stepBullet writes its step out as 0.02, so the two runs cover the same simulated time only
    // while this value equals that.
    float step = engine->time().fixedDeltaTime();
    for (auto _ : state) {
        // The three phases are called directly, in this order, so that the rest of an engine frame
        // stays out of the timing.
        world.beforePhysicsStep();
        world.physicsStep(step);
        world.afterPhysicsStep();
    }
    // Each crate kept its own count, and they are added up only after the timed loop.
    long contacts = 0;
    for (ContactCounter* counter : engine->findObjectsOfType<ContactCounter>())
        contacts += counter->contacts;
    state.counters["contacts"] = double(contacts) / double(state.iterations());
}
// The pile falls and then settles, so a step's cost depends on how far the run has got. Fixing the
// count makes both sides average over the same 300 steps.
BENCHMARK(stepOurWorld)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void stepBullet(benchmark::State& state) {
    BareWorld bare;
    bare.add(bare.groundBox, {7, -0.5f, 7}, 0);
    for (int i = 0; i < kDynamicBodies; ++i)
        bare.add(bare.unitBox, dynamicBodyAt(i), 1);
    // Zero substeps makes Bullet advance by exactly the time given, once per call, instead of
    // saving time up for fixed internal steps.
    for (auto _ : state)
        bare.world.stepSimulation(0.02f, 0);
}
BENCHMARK(stepBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// The names must match the registered benchmarks, including the iterations suffix, so a change to
// kSteps has to be repeated in these strings. The && also means a goal is added only if the ones
// before it returned true.
const bool goals = addRatioGoal({"1,000 closest-hit rays on 500 boxes, our casts / Bullet's",
                                 "raysThroughOurWorld", "raysThroughBullet", 1.2}) &&
                   addRatioGoal({"1,000 closest-hit sphere casts on 500 boxes, ours / Bullet's",
                                 "sphereCastsThroughOurWorld", "sphereCastsThroughBullet", 1.2}) &&
                   addRatioGoal({"step of 200 bodies with contact events, our world / bare Bullet",
                                 "stepOurWorld/iterations:300", "stepBullet/iterations:300", 1.3});

}  // namespace
