#include "platform/core/game_object.h"

#include <cassert>

#include "platform/core/engine.h"

namespace kestrel {

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}

void Component::refreshLive() {
    bool live = owner_->awake_ && owner_->activeInHierarchy_ && !destroyRequested_ &&
                !owner_->destroyRequested_;
    if (live == live_) return;
    // Set first: a hook that hides the object again runs the matching leave from inside this one.
    live_ = live;
    onActiveChanged(live);
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    assert(!tag.empty() && "a tag can't be empty: use \"Untagged\"");
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    engine_->tagChanged(*this, old);
}

void GameObject::setLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Transform* parent = transform_.parent();
    propagateActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::propagateActive(bool parentActive) {
    bool now = active_ && parentActive;
    if (now == activeInHierarchy_) return;  // the subtree below sees no change either
    activeInHierarchy_ = now;
    if (awake_) runActivationHooks(now);
    // Hooks may re-parent; walk a copy so every child of the moment is visited once.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        if (child->parent() == &transform_) child->gameObject().propagateActive(activeInHierarchy_);
}

void GameObject::runActivationHooks(bool nowActive) {
    // An object being destroyed runs its behaviours' hooks when the destroy applies; its other
    // components still leave their worlds when it is hidden first (and never join again).
    if (!nowActive && !destroyRequested_) engine_->stopSequencesOf(*this);
    // The other components join before the behaviours' hooks and leave after the disable hooks,
    // so every hook finds its object's sources, colliders and widgets in their worlds.
    if (nowActive) refreshComponentsLive();
    if (activeInHierarchy_ != nowActive) return;  // a join hook flipped us; that call ran the rest
    // Components added by a hook during this loop already ran their own hooks when added.
    for (size_t i = 0, n = components_.size(); i < n && i < components_.size(); ++i) {
        auto* behaviour = asBehaviour(*components_[i]);
        if (!behaviour || destroyRequested_ || behaviour->isDestroying()) continue;
        if (nowActive && !behaviour->created_) {
            behaviour->created_ = true;
            behaviour->onCreate();
        }
        // The create hook may have hidden the object again; refresh reads the state anew.
        if (activeInHierarchy_ == nowActive) behaviour->refreshEnabledState();
        if (activeInHierarchy_ != nowActive) return;  // a hook flipped us; that call ran the rest
    }
    if (!nowActive) refreshComponentsLive();
}

void GameObject::refreshComponentsLive() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!asBehaviour(*components_[i])) components_[i]->refreshLive();
}

Component& GameObject::addComponent(const ClassInfo& info) {
    assert(info.create &&
           "this class can't be created by name: does it have a default constructor?");
    std::unique_ptr<Component> component = info.create();
    Component& added = *component;
    attach(std::move(component), info);
    return added;
}

void GameObject::attach(std::unique_ptr<Component> component, const ClassInfo& info) {
    component->owner_ = this;
    component->class_ = &info;
    Component& added = *component;
    components_.push_back(std::move(component));
    engine_->registerComponent(added);
    auto* behaviour = asBehaviour(added);
    if (!behaviour) {
        added.refreshLive();  // joins at once on an awake, active object
        return;
    }
    engine_->registerBehaviour(*behaviour);
    if (!awake_ || !activeInHierarchy_ || destroyRequested_) return;
    behaviour->created_ = true;
    behaviour->onCreate();
    behaviour->refreshEnabledState();
}

}  // namespace kestrel
