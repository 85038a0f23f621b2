/*
 * Keeps a node's local position, rotation and scale as the source of truth and works out its world
 * placement from them on demand. The setters here, local and world alike, end in one of the three
 * local setters, which call markMoved() only on a real change; world setters first convert into
 * the parent's space. World rotation, scale and matrix are read through world(), which calls
 * refreshWorld() once the shared stamp has moved. inverseTransformPoint() instead climbs the
 * parent chain over local values and leaves the cache alone.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace kestrel {

Transform::Transform(GameObject& owner) {
    owner_ = &owner;
    class_ = &classInfoOf<Transform>();
}

// The equality test saves more than a write: markMoved() bumps the stamp shared by all nodes, so a
// needless call would make each node check its parent chain again on its next read.
void Transform::setLocalPosition(Vector3 position) {
    if (position == localPosition_) return;
    localPosition_ = position;
    markMoved();
}

void Transform::setLocalRotation(Quaternion rotation) {
    // Normalising a unit quaternion again can move its last bit, so the value read back from
    // localRotation() is compared before that.
    if (rotation == localRotation_) return;
    rotation = glm::normalize(rotation);
    if (rotation == localRotation_) return;
    localRotation_ = rotation;
    markMoved();
}

void Transform::setLocalScale(Vector3 scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    markMoved();
}

Vector3 Transform::localEulerAngles() const {
    return math::toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(Vector3 degrees) {
    setLocalRotation(math::fromEuler(degrees));
}

// The parent is brought up to date first, so that a chain of stale nodes is recomputed from the
// top down, each once.
const Transform::World& Transform::refreshWorld() const {
    const World* parentWorld = parent_ ? &parent_->world() : nullptr;
    // With the parent at version 3 and parentVersion 3 the cache stands. Once the parent moves,
    // its own refresh above makes it 4, and the mismatch recomputes this node though nobody marked
    // it.
    if (world_.dirty || (parentWorld && parentWorld->version != world_.parentVersion)) {
        Matrix4 local = glm::mat4_cast(localRotation_);
        for (int axis = 0; axis < 3; ++axis)
            local[axis] *= localScale_[axis];
        local[3] = glm::vec4(localPosition_, 1);
        if (parentWorld) {
            world_.matrix = parentWorld->matrix * local;
            world_.rotation = glm::normalize(parentWorld->rotation * localRotation_);
            // Scales multiply per component and ignore rotation: under a parent scaled (2, 1, 1),
            // a child turned 90 degrees about z reports x scale 2, though its x axis lies along
            // the parent's unscaled y.
            world_.scale = parentWorld->scale * localScale_;
            world_.parentVersion = parentWorld->version;
        } else {
            world_.matrix = local;
            world_.rotation = localRotation_;
            world_.scale = localScale_;
            world_.parentVersion = 0;
        }
        world_.dirty = false;
        ++world_.version;
    }
    // Set even when nothing was recomputed, so later reads take the short path until the stamp
    // moves again.
    world_.checkedAt = movedStamp_;
    return world_;
}

Vector3 Transform::position() const {
    return Vector3(worldMatrix()[3]);
}

void Transform::setPosition(Vector3 position) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    return world().rotation;
}

void Transform::setRotation(Quaternion rotation) {
    rotation = glm::normalize(rotation);
    // World rotation is parent · local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

Vector3 Transform::eulerAngles() const {
    return math::toEuler(rotation());
}
void Transform::setEulerAngles(Vector3 degrees) {
    setRotation(math::fromEuler(degrees));
}

Vector3 Transform::lossyScale() const {
    return world().scale;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    return Vector3(worldMatrix() * glm::vec4(local, 1));
}

// Undoes one level at a time from the root down, each in the order position, rotation, scale. With
// position x 1, scale 2 and no rotation, x 5 gives (5 - 1) / 2 = 2. An axis of scale 0 gives 0,
// not a division by zero.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDivide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

Vector3 Transform::transformDirection(Vector3 local) const {
    return rotation() * local;
}
Vector3 Transform::inverseTransformDirection(Vector3 world) const {
    return glm::inverse(rotation()) * world;
}

// A turn about local axes applies after our rotation (rot · turn); about world axes, before it.
void Transform::turn(Quaternion by, Space space) {
    if (space == Space::Self)
        setLocalRotation(localRotation_ * by);
    else
        setRotation(by * rotation());
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    turn(math::fromEuler(eulerDegrees), space);
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    turn(math::angleAxis(degrees, axis), space);
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = math::angleAxis(degrees, axis);
    setPosition(math::rotatePointAround(position(), point, turn));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    Vector3 toTarget = target - position();
    if (glm::dot(toTarget, toTarget) == 0) return;
    setRotation(math::lookRotation(toTarget, worldUp));
}

// A Self delta is turned but not scaled: on a node of scale 2, (0, 0, 1) still moves it one world
// unit forward.
void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

// The node must be in its parent's list, as erasing the end iterator is undefined. Siblings keep
// their order. Only the links change here: the cached world stays in use until markMoved() is
// called.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

Transform& Transform::root() {
    Transform* node = this;
    while (node->parent_)
        node = node->parent_;
    return *node;
}

// The walk starts at the node itself, so a node counts as its own child.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->parent_)
        if (node == &ancestor) return true;
    return false;
}

// Each part of the path is matched against direct children, and the first match is final: with two
// children named "Camera", only the first is searched for "Gun1". An empty path returns this node,
// a missing name null.
Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : node->children_)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        node = next;
    }
    return const_cast<Transform*>(node);
}

size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace kestrel
