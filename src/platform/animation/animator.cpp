/*
 * Stores parameters of four kinds as floats in one flat list and joins the animation step while
 * enabled. The setters go through slot, which finds or creates the entry and stamps its kind; the
 * getters only search, so reading never creates a parameter. AnimationWorld calls endAnimationStep
 * after the clip players have advanced, and that is where triggers drop back to 0.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_world.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace kestrel {

void Animator::describe(Describe<Animator>& d) {
    d.field("speed", &Animator::speed).op("SetTrigger", &Animator::setTriggerNamed);
}

void Animator::onEnable() {
    world_ = &engine().subsystem<AnimationWorld>();
    world_->add(*this);
}

// Clearing world_ makes a second call do nothing. The parameters stay, so their values are still
// there when the animator is enabled again.
void Animator::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

Animator::Parameter* Animator::find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::find(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// The last setter decides the kind, while the old value stays until the caller overwrites it. The
// reference points into the vector, so use it before another parameter is added.
Animator::Parameter& Animator::slot(std::string_view name, ParameterKind kind) {
    if (Parameter* found = find(name)) {
        found->kind = kind;
        return *found;
    }
    parameters_.push_back({std::string(name), kind});
    return parameters_.back();
}

// Returns true when the value must be dropped; callers then leave before touching the parameter.
bool Animator::refuse(std::string_view name, float value) {
    if (std::isfinite(value)) return false;
    warnedNonFinite_.warning(engine().log(), [&] {
        return "animator on \"" + gameObject().name() + "\": parameter \"" + std::string(name) +
               "\" refused a value that is not finite";
    });
    return true;
}

void Animator::setFloat(std::string_view name, float value) {
    if (refuse(name, value)) return;
    slot(name, ParameterKind::Float).value = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    // All three inputs are checked before slot runs, so a refused call neither creates the
    // parameter nor changes its kind.
    if (refuse(name, value) || refuse(name, dampTime) || refuse(name, deltaTime)) return;
    Parameter& p = slot(name, ParameterKind::Float);  // a new parameter approaches from 0
    p.value = math::dampedFloat(p.value, value, dampTime, deltaTime);
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->value : 0;
}

void Animator::setInteger(std::string_view name, int value) {
    slot(name, ParameterKind::Int).value = float(value);
}

int Animator::getInteger(std::string_view name) const {
    const Parameter* p = find(name);
    // Rounds to nearest, because the name may have been set as a float: 2.6 reads as 3.
    return p ? int(std::lround(p->value)) : 0;
}

void Animator::setBool(std::string_view name, bool value) {
    slot(name, ParameterKind::Bool).value = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->value != 0;
}

void Animator::setTrigger(std::string_view name) {
    slot(name, ParameterKind::Trigger).value = 1;
}

void Animator::resetTrigger(std::string_view name) {
    slot(name, ParameterKind::Trigger).value = 0;
}

// Goes by the kind last stamped: a name set with setTrigger and then setBool is a Bool by now and
// keeps its value.
void Animator::endAnimationStep() {
    for (Parameter& p : parameters_)
        if (p.kind == ParameterKind::Trigger) p.value = 0;
}

}  // namespace kestrel
