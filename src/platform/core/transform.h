#pragma once
// The node of a game object: local position, rotation and scale, a parent and ordered children.
// Space is left-handed, y up, z forward, x right; angles at this API are degrees.
//
// World placement is cached. Each node keeps its world matrix, rotation and scale, and a
// worldVersion() that grows each time that placement changes: its own local change, any
// ancestor's, or a re-parent. Physics and rendering keep the version they last synced and copy
// only the nodes whose version moved on. A world that writes a node itself (physics placing a
// body's node after a step) reads the version again after its write and keeps that one, so its
// own write does not come back to it as a move made by the game.
//
// How it stays cheap: a local change only marks the node itself (a dirty flag) and bumps one
// process-wide "something moved" stamp; nothing walks the subtree. A read first compares the
// node's last-checked stamp with that global stamp; equal means nothing moved anywhere since, so
// the cache is good (the usual case for a still world). Otherwise the node checks its parent the
// same way, then recomputes only if it is dirty or its parent's version is not the one it was
// computed from. Each node is thus recomputed at most once per change above it, and only when
// someone reads it. Version counters move only on reads, so a node changed twice between reads
// reports one step; compare versions for "changed since", not for "how many times".
// Main thread only: reads update the cache.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace kestrel {

enum class Space { Self, World };

class Transform final : public Component {
public:
    explicit Transform(GameObject& owner);

    // local values, relative to the parent; setting the value a node already has is no change
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 position);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion rotation);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale);
    Vector3 localEulerAngles() const;  // each in [0, 360)
    void setLocalEulerAngles(Vector3 degrees);

    // world values
    Vector3 position() const;
    void setPosition(Vector3 position);
    Quaternion rotation() const;
    void setRotation(Quaternion rotation);
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 degrees);
    Vector3 lossyScale() const;
    // Local to world: the parent's matrix times this node's translation · rotation · scale.
    const Matrix4& worldMatrix() const { return world().matrix; }
    // Grows whenever the world placement changes (see the top of this file); starts at 1 on the
    // first read, so a consumer that remembers 0 for "never synced" copies every node once.
    uint64_t worldVersion() const { return world().version; }

    Vector3 forward() const;  // +z of this node in world space
    Vector3 right() const;    // +x
    Vector3 up() const;       // +y

    // conversions between this node's space and world space
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const;  // rotation only
    Vector3 inverseTransformDirection(Vector3 world) const;

    // Rotates by Euler angles (z, x, y order) about local axes (Space::Self) or world axes.
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    // Rotates this node about a world point and axis, moving it and turning it.
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    // Turns +z toward the target; a target at our own position leaves the rotation unchanged.
    void lookAt(Vector3 target, Vector3 worldUp = {0, 1, 0});
    void translate(Vector3 delta, Space space = Space::Self);

    // hierarchy
    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they are.
    void setParent(Transform* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform& child(size_t index) const { return *children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    // A child by name or by a path of names ("Camera/Gun1"); inactive children are found too.
    Transform* find(std::string_view path) const;
    size_t siblingIndex() const;

private:
    friend class GameObject;
    friend class Engine;
    struct World {
        Matrix4 matrix{1};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        uint64_t version = 0;
        uint64_t parentVersion = 0;  // the parent's version this was computed from
        uint64_t checkedAt = 0;      // the moved stamp at the last check; 0: never checked
        bool dirty = true;           // own local values or parent link changed since
    };
    // The world cache, brought up to date first if anything moved since it was last checked.
    const World& world() const { return world_.checkedAt == movedStamp_ ? world_ : refreshWorld(); }
    const World& refreshWorld() const;
    // A local value or the parent link changed: this node recomputes on its next read, and its
    // descendants follow because its version will move.
    void markMoved() {
        world_.dirty = true;
        ++movedStamp_;
    }
    void detachFromParent();
    void turn(Quaternion by, Space space);

    // Bumped by every local change anywhere; starts above 0 so a new node is never "checked".
    static inline uint64_t movedStamp_ = 1;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable World world_;
};

}  // namespace kestrel
