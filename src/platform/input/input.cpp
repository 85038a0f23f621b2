#include "platform/input/input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace kestrel {

namespace {

// Of two inputs to one control, the one pushed further wins; on a tie the earlier source keeps it.
float larger(float kept, float candidate) {
    return std::abs(candidate) > std::abs(kept) ? candidate : kept;
}

float moveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

float applyDead(float value, float dead) {
    return std::abs(value) < dead ? 0.0f : value;
}

// Folds one source's report into the frame's merged state. Bad device values are cleaned here,
// once, so no query ever hands the game a NaN.
void merge(RawInput& into, RawInput&& from) {
    for (auto& [name, value] : from.axes) {
        const float clean = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        auto [it, inserted] = into.axes.try_emplace(name, clean);
        if (!inserted) it->second = larger(it->second, clean);
    }
    for (auto& [name, value] : from.motion) {
        if (std::isfinite(value)) into.motion[name] += value;
    }
    into.buttonsHeld.merge(from.buttonsHeld);
    into.keysHeld.merge(from.keysHeld);
    // One pointer for the game: the first source that has one, unless a later one presses.
    const bool takesOver = !into.pointer.present || (from.pointer.pressed && !into.pointer.pressed);
    if (from.pointer.present && takesOver && std::isfinite(from.pointer.x) &&
        std::isfinite(from.pointer.y))
        into.pointer = from.pointer;
}

}  // namespace

void Input::addSource(std::unique_ptr<InputSource> source) {
    assert(source && "Input::addSource: pass a source object, not an empty pointer");
    sources_.push_back(std::move(source));
}

void Input::beginFrame(const InputFrame& frame) {
    assert(frame.frame > frame_ &&
           "Input::beginFrame: frame numbers must rise; call it once per frame, before the hooks");
    assert(std::isfinite(frame.unscaledDelta) && frame.unscaledDelta >= 0 &&
           "Input::beginFrame: unscaledDelta is real seconds since the last frame, >= 0");
    frame_ = frame.frame;

    previous_ = std::move(now_);
    now_ = RawInput{};
    for (auto& source : sources_) {
        RawInput report;
        source->poll(frame, report);
        merge(now_, std::move(report));
    }
    updateSmoothing(frame.unscaledDelta);
}

void Input::updateSmoothing(float delta) {
    // Every name with input this frame, and every name still settling from earlier input.
    std::vector<std::string> names;
    for (const auto& [name, value] : now_.axes)
        names.push_back(name);
    for (const auto& name : now_.buttonsHeld)
        names.push_back(name);
    for (const auto& [name, value] : smoothed_)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    for (auto& name : names) {
        const AxisSettings& settings = settingsFor(name);
        const float target = applyDead(positionalInput(name), settings.dead);
        auto it = smoothed_.find(name);
        float value = it == smoothed_.end() ? 0.0f : it->second;

        if (settings.snap && target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
        const float rate = target != 0 ? settings.sensitivity : settings.gravity;
        value = moveTowards(value, target, rate * delta);

        if (value == 0 && target == 0) {
            if (it != smoothed_.end()) smoothed_.erase(it);
        } else if (it == smoothed_.end()) {
            smoothed_.emplace(std::move(name), value);
        } else {
            it->second = value;
        }
    }
}

const AxisSettings& Input::settingsFor(std::string_view name) const {
    static const AxisSettings kDefaults{};
    auto it = settings_.find(name);
    return it == settings_.end() ? kDefaults : it->second;
}

float Input::positionalInput(std::string_view name) const {
    auto it = now_.axes.find(name);
    const float fromAxis = it == now_.axes.end() ? 0.0f : it->second;
    return larger(fromAxis, button(name) ? 1.0f : 0.0f);
}

float Input::motion(std::string_view name) const {
    auto it = now_.motion.find(name);
    return it == now_.motion.end() ? 0.0f : it->second;
}

float Input::axis(std::string_view name) const {
    auto it = smoothed_.find(name);
    const float smoothed = it == smoothed_.end() ? 0.0f : it->second;
    return larger(applyDead(smoothed, settingsFor(name).dead), motion(name));
}

float Input::axisRaw(std::string_view name) const {
    return larger(applyDead(positionalInput(name), settingsFor(name).dead), motion(name));
}

bool Input::button(std::string_view name) const {
    return now_.buttonsHeld.contains(name);
}

bool Input::buttonDown(std::string_view name) const {
    return now_.buttonsHeld.contains(name) && !previous_.buttonsHeld.contains(name);
}

bool Input::buttonUp(std::string_view name) const {
    return !now_.buttonsHeld.contains(name) && previous_.buttonsHeld.contains(name);
}

bool Input::key(Key key) const {
    return now_.keysHeld.contains(key);
}

bool Input::keyDown(Key key) const {
    return now_.keysHeld.contains(key) && !previous_.keysHeld.contains(key);
}

bool Input::keyUp(Key key) const {
    return !now_.keysHeld.contains(key) && previous_.keysHeld.contains(key);
}

void Input::setAxisSettings(std::string name, AxisSettings settings) {
    assert(std::isfinite(settings.sensitivity) && settings.sensitivity >= 0 &&
           std::isfinite(settings.gravity) && settings.gravity >= 0 &&
           "Input::setAxisSettings: sensitivity and gravity are speeds in units/s, >= 0");
    assert(settings.dead >= 0 && settings.dead < 1 &&
           "Input::setAxisSettings: the dead zone is a magnitude in [0, 1)");
    settings_.insert_or_assign(std::move(name), settings);
}

}  // namespace kestrel
