/*
 * Merges the reports of all sources into one state per frame and answers queries from it.
 * `beginFrame` keeps the last state for edge queries, polls the sources, then moves the smoothed
 * axes toward the new values; the queries change nothing. Smoothed values persist across frames in
 * a list of their own, while raw values, buttons and motion are rebuilt each time.
 */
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

    // Swapped before clearing, so last frame's state survives in `previous_` and only the older
    // one is wiped.
    std::swap(previous_, now_);
    now_.clear();
    for (auto& source : sources_) {
        // The report is shared by all sources; without this, one source's input would be merged
        // again with the next one's.
        report_.clear();
        source->poll(frame, report_);
        now_.merge(report_);
    }
    // The two frames swap each frame; both keep room for what is held now.
    previous_.reserveLike(now_);
    updateSmoothing(frame.unscaledDelta);
}

bool Input::smooth(Name name, float& value, float delta) const {
    const AxisSettings& settings = settingsFor(name);
    const float target = applyDead(now_.axis(name), settings.dead);
    // With snap, 0.6 pushed toward -1 at rate 3 for 0.1 s restarts from 0 and gives -0.3; without
    // it, the result is 0.3.
    if (settings.snap && target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
    // Gravity applies only when the target is 0. Easing a stick from 1 to 0.5 still moves at
    // `sensitivity`.
    const float rate = target != 0 ? settings.sensitivity : settings.gravity;
    value = moveTowards(value, target, rate * delta);
    return value != 0 || target != 0;
}

void Input::updateSmoothing(float delta) {
    // Every name still settling from earlier input, then every name with new input this frame.
    std::erase_if(smoothed_,
                  [&](auto& entry) { return !smooth(entry.first, entry.second, delta); });
    auto startSmoothing = [&](Name name) {
        if (detail::findNamed(smoothed_, name) != smoothed_.end())
            return;  // done above or just now
        float value = 0;
        if (smooth(name, value, delta)) smoothed_.emplace_back(name, value);
    };
    for (const auto& [name, value] : now_.axes())
        startSmoothing(name);
}

const AxisSettings& Input::settingsFor(Name name) const {
    // Static, because the function returns a reference. One into `settings_` lasts only until
    // `setAxisSettings` grows the list.
    static const AxisSettings kDefaults{};
    auto it = detail::findNamed(settings_, name);
    return it == settings_.end() ? kDefaults : it->second;
}

float Input::buttonInput(Name name) const {
    return now_.buttonHeld(name) ? 1.0f : 0.0f;
}

// A name nobody ever interned has no input: Name::find gives the empty name, which no source
// reports, so every query below reads released and centred without adding to the name table.

float Input::axis(std::string_view text) const {
    const Name name = Name::find(text);
    auto it = detail::findNamed(smoothed_, name);
    const float smoothed = it == smoothed_.end() ? 0.0f : it->second;
    // The dead zone applies to the smoothed value too: with 0.5, a value climbing through 0.3 and
    // 0.6 reads 0, then 0.6. The button joins afterwards, so neither smoothing nor the dead zone
    // touches it.
    const float positional = larger(applyDead(smoothed, settingsFor(name).dead), buttonInput(name));
    return larger(positional, now_.motion(name));
}

float Input::axisRaw(std::string_view text) const {
    const Name name = Name::find(text);
    const float positional =
        larger(applyDead(now_.axis(name), settingsFor(name).dead), buttonInput(name));
    return larger(positional, now_.motion(name));
}

bool Input::button(std::string_view text) const {
    return now_.buttonHeld(Name::find(text));
}

bool Input::buttonDown(std::string_view text) const {
    const Name name = Name::find(text);
    // Before the second frame `previous_` is empty, so a button already held in the first frame
    // counts as just pressed.
    return now_.buttonHeld(name) && !previous_.buttonHeld(name);
}

bool Input::buttonUp(std::string_view text) const {
    const Name name = Name::find(text);
    return !now_.buttonHeld(name) && previous_.buttonHeld(name);
}

bool Input::key(Key key) const {
    return now_.keyHeld(key);
}

bool Input::keyDown(Key key) const {
    return now_.keyHeld(key) && !previous_.keyHeld(key);
}

bool Input::keyUp(Key key) const {
    return !now_.keyHeld(key) && previous_.keyHeld(key);
}

void Input::setAxisSettings(std::string name, AxisSettings settings) {
    assert(std::isfinite(settings.sensitivity) && settings.sensitivity >= 0 &&
           std::isfinite(settings.gravity) && settings.gravity >= 0 &&
           "Input::setAxisSettings: sensitivity and gravity are speeds in units/s, >= 0");
    assert(settings.dead >= 0 && settings.dead < 1 &&
           "Input::setAxisSettings: the dead zone is a magnitude in [0, 1)");
    // Interns the name, unlike the queries, so settings can be made before any source reports the
    // axis. Setting a name again replaces its entry.
    const Name id(name);
    if (auto it = detail::findNamed(settings_, id); it != settings_.end())
        it->second = settings;
    else
        settings_.emplace_back(id, settings);
}

}  // namespace kestrel
