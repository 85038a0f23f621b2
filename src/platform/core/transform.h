#pragma once
// The node of a game object: local position, rotation and scale, a parent and ordered children.
// Space is left-handed, y up, z forward, x right; angles at this API are degrees.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace kestrel {

enum class Space { Self, World };

class Transform final : public Component {
public:
    explicit Transform(GameObject& owner);

    // local values, relative to the parent
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion rotation);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale) { localScale_ = scale; }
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
    void detachFromParent();
    void turn(Quaternion by, Space space);

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace kestrel
