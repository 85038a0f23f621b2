#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/navigation/navigation_world.h"

namespace kestrel {

void NavMeshAgent::describe(Describe<NavMeshAgent>& d) {
    d.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .op("SetDestination", &NavMeshAgent::setDestinationNamed)
        .op("Stop", &NavMeshAgent::stop)
        .op("Resume", &NavMeshAgent::resume);
}

void NavMeshAgent::describeState(StateWriter& out) const {
    out.flag("onNavMesh", isOnNavMesh());
    out.flag("hasPath", hasPath_);
    out.flag("isStopped", stopped_);
    out.numbers("destination", {destination_.x, destination_.y, destination_.z});
    out.number("remainingDistance", remainingDistance());
    out.numbers("velocity", {velocity_.x, velocity_.y, velocity_.z});
}

void NavMeshAgent::onEnable() {
    world_ = &engine().subsystem<NavigationWorld>();
    world_->add(*this);
}

void NavMeshAgent::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
    velocity_ = {0, 0, 0};
}

bool NavMeshAgent::setDestination(Vector3 target) {
    if (!world_) return false;
    // Off the mesh: the nearest point of it within a generous reach. That search is costly with
    // so wide a reach, and chasers ask again every frame for a goal that mostly stands still, so
    // the answer is kept until the goal moves or the mesh is replaced.
    if (!snapped_ || target != snappedFrom_ || world_->meshGeneration() != snappedGeneration_) {
        snapped_ = true;
        snappedFrom_ = target;
        snappedGeneration_ = world_->meshGeneration();
        snappedFound_ = world_->nearestPoint(target, snappedTo_, {50, 50, 50});
    }
    if (!snappedFound_) return false;
    const Vector3 onMesh = snappedTo_;
    // Chasers set their goal every frame: the same goal keeps the path it has, and one that
    // stands for it stays standing, unless it has been pushed off the spot.
    if (glm::distance(onMesh, destination_) < 0.01f &&
        (hasPath_ ||
         (resting_ && glm::distance(transform().position(), restedAt_) <= std::max(radius, 0.01f))))
        return true;
    destination_ = onMesh;
    hasPath_ = true;
    world_->requestMove(*this);
    return true;
}

void NavMeshAgent::stop() {
    stopped_ = true;
    if (world_) world_->stopMove(*this);
}

void NavMeshAgent::resume() {
    stopped_ = false;
    if (world_ && hasPath_) world_->requestMove(*this);
}

bool NavMeshAgent::pathPending() const {
    return world_ && world_->pathPending(*this);
}

float NavMeshAgent::remainingDistance() const {
    return world_ ? world_->remainingDistance(*this) : 0;
}

bool NavMeshAgent::warp(Vector3 position) {
    return world_ && world_->warp(*this, position);
}

}  // namespace kestrel
