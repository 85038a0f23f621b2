#pragma once
// A component is anything attached to a game object: nodes, behaviours, audio sources, widgets.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/indexed_list.h"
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

    // A behaviour (behaviour.h's asBehaviour), known without a cast: the engine asks it of every
    // component an activation, a teardown or a sequence stop goes over.
    bool isBehaviour() const { return isBehaviour_; }

protected:
    Component() = default;
    explicit Component(bool isBehaviour) : isBehaviour_(isBehaviour) {}
    // The component joins the live world (true) or leaves it (false); device components register
    // with their subsystem here, so no world ever scans the scene. Calls alternate, true first:
    //   true  when it becomes part of the live, active world: its scene or template finished
    //         loading, it was added to an awake active object, or its object became active in
    //         hierarchy;
    //   false when it stops being so: its object is hidden, it or its object is destroyed (when
    //         the destroy is applied at the end of the pass, or at once if the object is hidden
    //         first), its scene is unloaded or the engine goes.
    // It joins before the behaviour hooks of its object run (a whole scene's or template's
    // components before its first hook), and leaves after their disable hooks. A component that
    // never joined gets no false. Behaviours use onEnable/onDisable instead.
    virtual void onActiveChanged(bool /*live*/) {}

private:
    // Its place in the one subsystem list it joins while live (the renderer's meshes, the audio
    // sources), if any.
    friend IndexedListPlace& indexedListPlace(Component& component) {
        return component.subsystemPlace_;
    }

    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class ComponentIndex;
    // Brings onActiveChanged in line with the live state: object awake (not under construction),
    // active in hierarchy, and the component not being destroyed.
    void refreshLive();

    GameObject* owner_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool destroyRequested_ = false;
    bool isBehaviour_ = false;
    bool live_ = false;         // onActiveChanged(true) ran without a matching false
    uint64_t indexSerial_ = 0;  // creation order in the engine's find-by-type index; 0: not in it
    IndexedListPlace subsystemPlace_;
};

}  // namespace kestrel
