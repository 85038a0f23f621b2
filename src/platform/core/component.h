#pragma once
// A component is anything attached to a game object: nodes, behaviours, audio sources, widgets.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/reflection.h"

namespace kestrel {

class GameObject;
class Transform;
class Engine;
class StateWriter;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // The class description: fields and operations by name. Set when the component is added.
    const ClassInfo& classInfo() const { return *class_; }
    // True from the destroy call until the component is gone at the end of the pass.
    bool isDestroying() const { return destroyRequested_; }
    // Writes what a player would see or hear of this component now (a text's words, the clips a
    // source plays), for the runner's dump; nothing by default.
    virtual void describeState(StateWriter& /*out*/) const {}

protected:
    Component() = default;
    // Called when the object's "active in hierarchy" changes after the component was added, so that
    // devices can stop or resume (a hidden audio source falls silent, a hidden text is not drawn).
    virtual void onActiveChanged(bool /*activeInHierarchy*/) {}

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class ComponentIndex;
    GameObject* owner_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool destroyRequested_ = false;
    uint64_t indexSerial_ = 0;  // creation order in the engine's find-by-type index; 0: not in it
};

}  // namespace kestrel
