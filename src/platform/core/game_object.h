#pragma once
// A game object: a name, a tag, a layer, its own active flag, a node (Transform) and components.
// "Active in hierarchy" means it and every ancestor are active; only such objects run hooks.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace kestrel {

class Engine;
class Scene;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);  // "Untagged" by default
    int layer() const { return layer_; }
    void setLayer(int layer);  // [Limits: 0..31]

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object. A real change of "active in hierarchy" runs, synchronously, the
    // pending onCreate and the onEnable of each enabled behaviour of the subtree, or their
    // onDisable; hiding also stops every timed sequence running on the subtree.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }
    bool isDestroying() const { return destroyRequested_; }

    // Adds a component. On an object that is already awake and active its onCreate and onEnable
    // run before this returns (so set fields first on an inactive object when that matters).
    template <class T>
    T& addComponent() {
        auto component = std::make_unique<T>();
        T& added = *component;
        attach(std::move(component), classInfoOf<T>());
        return added;
    }
    Component& addComponent(const ClassInfo& info);

    template <class T>
    T* getComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&transform_);
        } else {
            for (auto& component : components_)
                if (auto* match = dynamic_cast<T*>(component.get())) return match;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        return found;
    }
    // Depth-first through this object and its children; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (Transform* child : transform_.children())
            if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* node = &transform_; node; node = node->parent())
            if (T* found = node->gameObject().getComponent<T>()) return found;
        return nullptr;
    }
    // Every match on this object and up its parents, nearest first (within an object, in
    // component order): where a hit hands itself to all who take a share of it.
    template <class T>
    std::vector<T*> getComponentsInParent() const {
        std::vector<T*> found;
        for (const Transform* node = &transform_; node; node = node->parent())
            for (auto& component : node->gameObject().components_)
                if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    friend class Component;
    void attach(std::unique_ptr<Component> component, const ClassInfo& info);
    // Recomputes "active in hierarchy" for the subtree and runs the hooks of real changes.
    void propagateActive(bool parentActive);
    void runActivationHooks(bool nowActive);
    // Brings every component that is not a behaviour in line with the object's live state.
    void refreshComponentsLive();

    Engine* engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool awake_ = false;  // the engine has started running hooks for it (false while constructing)
    bool keepAcrossLoads_ = false;
    bool destroyRequested_ = false;
    size_t slot_ = 0;  // index in the engine's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // Its destroy hooks ran and nothing finds or references it; freed at the end of the batch.
    bool retired_ = false;
};

}  // namespace kestrel
