// A minute of the Vehicle Range with the player standing in the open: every rocket, shell and
// missile the vehicles fire ends on the player, on the ground or on a wall, or flies off into
// the sky; none goes through the ground or a building. The counts are printed per kind.

#include <cstdio>
#include <map>
#include <string>

#include "enemies/helirocketbehaviour.h"
#include "platform/physics/physics_types.h"
#include "vehicle_range_player.h"

using namespace kestrel;

namespace {

struct Tally {
    int launched = 0, onGroundOrWall = 0, onTarget = 0, timedOut = 0, passedThrough = 0;
    int inFlight = 0;  // still flying when the count stops
};

class VehicleProjectiles : public VehicleRangePlayer {
protected:
    static constexpr double kLifetime = 5;  // the projectile templates' AutoDestruct
    struct Flight {
        Ref<GameObject> object;
        std::string kind;
        Vector3 last;
        double launchedAt = 0;
        bool exploded = false, passed = false;
    };

    // Whether a point is inside the ground or a building of the range.
    bool insideSomethingSolid(Vector3 point) const {
        if (point.y < 0) return true;
        for (const Bounds& wall : buildings)
            if (glm::all(glm::lessThan(glm::abs(point - wall.center), wall.extents))) return true;
        return false;
    }

    void follow(double seconds) {
        for (Transform* building : engine->find("Buildings")->transform().children())
            buildings.push_back({building->position(), {4, 4, 4}});
        std::map<uint64_t, Flight> flights;
        const double end = engine->time().timeAsDouble() + seconds;
        while (engine->time().timeAsDouble() < end) {
            engine->runFrame();
            for (HeliRocketBehaviour* rocket : engine->findObjectsOfType<HeliRocketBehaviour>()) {
                const Handle handle = rocket->gameObject().handle();
                const uint64_t key = uint64_t(handle.index) << 32 | handle.generation;
                if (flights.count(key)) continue;
                Vector3 at = rocket->transform().position();
                std::string kind = rocket->gameObject().name();
                if (kind == "Rocket") kind = at.y > 8 ? "helicopter rocket" : "tank rocket";
                flights[key] = {rocket->gameObject(), kind, at, engine->time().timeAsDouble()};
                ++tallies[kind].launched;
            }
            for (auto it = flights.begin(); it != flights.end();) {
                Flight& flight = it->second;
                Tally& tally = tallies[flight.kind];
                GameObject* object = flight.object.get();
                if (!object) {
                    // Gone unseen: a hit on the player removes the rocket in the frame of the hit
                    // (terrain leaves it a fifth of a second more), else its time ran out.
                    const double age = engine->time().timeAsDouble() - flight.launchedAt;
                    if (!flight.exploded && !flight.passed)
                        ++(age < kLifetime - 0.1 ? tally.onTarget : tally.timedOut);
                    it = flights.erase(it);
                    continue;
                }
                auto* rocket = object->getComponent<HeliRocketBehaviour>();
                if (rocket->bflag && !flight.exploded) {
                    flight.exploded = true;
                    ++tally.onGroundOrWall;
                } else if (!flight.exploded && !flight.passed &&
                           insideSomethingSolid(object->transform().position())) {
                    flight.passed = true;
                    ++tally.passedThrough;
                }
                flight.last = object->transform().position();
                ++it;
            }
        }
        for (const auto& [key, flight] : flights)
            if (!flight.exploded && !flight.passed) ++tallies[flight.kind].inFlight;
    }

    std::vector<Bounds> buildings;
    std::map<std::string, Tally> tallies;
};

}  // namespace

TEST_F(VehicleProjectiles, EveryRocketShellAndMissileThatReachesTheGroundOrAWallExplodesThere) {
    openRange();
    follow(60);
    Tally all;
    std::printf("%-18s %8s %14s %9s %9s %14s %9s\n", "kind", "launched", "ground / wall",
                "on target", "timed out", "passed through", "in flight");
    for (const auto& [kind, tally] : tallies) {
        std::printf("%-18s %8d %14d %9d %9d %14d %9d\n", kind.c_str(), tally.launched,
                    tally.onGroundOrWall, tally.onTarget, tally.timedOut, tally.passedThrough,
                    tally.inFlight);
        all.launched += tally.launched;
        all.passedThrough += tally.passedThrough;
        all.onGroundOrWall += tally.onGroundOrWall;
        RecordProperty(kind + " passed through", tally.passedThrough);
    }
    EXPECT_GE(tallies["tank rocket"].launched, 6);
    EXPECT_GE(tallies["helicopter rocket"].launched, 7);
    EXPECT_GE(tallies["Shell"].launched, 6);
    EXPECT_GE(tallies["Missile"].launched, 2);
    EXPECT_GT(all.onGroundOrWall, 0);
    EXPECT_EQ(all.passedThrough, 0);
}
