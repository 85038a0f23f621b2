#pragma once
// A navigation agent: walks its object over the scene's navigation mesh to a destination,
// steering around other agents, and turns it to face where it goes. The navigation world drives
// every agent in one crowd each frame, after the frame hooks; the agent writes its object's
// position and rotation there, so game code reads them like any other node.
//
// A destination off the mesh is replaced by the nearest point on it, and the agent walks all the
// way there. It arrives within its stopping distance of the destination; agents sent to one point
// arrive as near as the ones already standing there let them, so a squad gathers round it
// shoulder to shoulder and stands still. Without a mesh (a scene with no walkable ground) agents
// stay where they are. Paths are searched a few agents a frame, so a squad that re-paths at once
// spreads the cost instead of spiking one frame.

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class NavigationWorld;

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;          // [Limits: >= 0] top speed, units per second
    float acceleration = 8;      // [Limits: >= 0] units per second squared
    float angularSpeed = 120;    // [Limits: >= 0] degrees per second it turns toward its way
    float stoppingDistance = 0;  // [Limits: >= 0] it stops this close to the destination
    float radius = 0.5f;         // [Limits: > 0] for steering around other agents
    float height = 2;            // [Limits: > 0]
    bool updateRotation = true;  // turns its object toward where it walks

    // False when there is no mesh or no point of it near the destination.
    bool setDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Stops where it is, keeping the destination; resume() walks on.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }
    // True from setDestination until it arrives (or the path fails). Setting the destination it
    // stands at again keeps it standing.
    bool hasPath() const { return hasPath_; }
    bool pathPending() const;
    // Along the path to the destination; 0 when it has none.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Moves the agent to `position` (its nearest point on the mesh) without walking; false off
    // the mesh.
    bool warp(Vector3 position);

    // Where it is going and how, for the dump.
    void describeState(StateWriter& out) const override;
    static void describe(Describe<NavMeshAgent>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;
    void setDestinationNamed(Vector3 target) { (void)setDestination(target); }

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;  // in the world's crowd; -1 when not on a mesh
    Vector3 destination_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    bool hasPath_ = false;
    bool stopped_ = false;
    bool requestDue_ = false;  // a destination waits to be handed to the crowd
    // Stands for its destination: arrived, or as near as the crowd around it lets it get.
    bool resting_ = false;
    Vector3 restedAt_{0, 0, 0};
    bool lastStretch_ = false;  // straight on to its destination, and near it
    bool crowdAhead_ = false;   // near the agents standing at its destination
    float nearestYet_ = 0;      // the least remaining distance on the way so far
    float stalledFor_ = 0;      // seconds without getting nearer than that
    float touchingFor_ = 0;     // seconds touching the crowd standing at its destination
    float lookRange_ = 0;       // how far it looks for others this frame; 0: as far as it likes
    // The last goal put to the mesh and where on it that came to, for the mesh of that generation.
    bool snapped_ = false;
    bool snappedFound_ = false;
    int snappedGeneration_ = 0;
    Vector3 snappedFrom_{0, 0, 0};
    Vector3 snappedTo_{0, 0, 0};
};

}  // namespace kestrel
