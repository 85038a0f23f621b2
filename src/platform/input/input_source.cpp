/*
 * Collects what devices report for one frame and folds several reports into one. Axes, motions,
 * buttons, keys and the pointer each have their own combining rule, applied as values arrive.
 * Merging replays another report through the same setters, so two sources naming one control give
 * the same result as one source reporting it twice. The lists keep the order of first report, and
 * a report must be cleared before reuse or old state mixes with the new.
 */
#include "platform/input/input_source.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kestrel {

namespace {}  // namespace

void RawInput::setAxis(Name name, float value) {
    assert(!name.empty() && "RawInput::setAxis: name the axis");
    // The finite test comes before the clamp because NaN fails the clamp's comparisons and would
    // pass through. So 1.5 becomes 1, but infinity becomes 0.
    const float clean = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    auto found = detail::findNamed(axes_, name);
    if (found == axes_.end())
        axes_.emplace_back(name, clean);
    else if (std::abs(clean) > std::abs(found->second))
        found->second = clean;
}

void RawInput::addMotion(Name name, float delta) {
    assert(!name.empty() && "RawInput::addMotion: name the motion axis");
    if (!std::isfinite(delta)) return;
    auto found = detail::findNamed(motion_, name);
    if (found == motion_.end())
        motion_.emplace_back(name, delta);
    else
        found->second += delta;
}

void RawInput::holdButton(Name name) {
    assert(!name.empty() && "RawInput::holdButton: name the button");
    if (!buttonHeld(name)) buttons_.push_back(name);
}

void RawInput::holdKey(Key key) {
    keys_ |= keyBit(key);
}

float RawInput::axis(Name name) const {
    auto found = detail::findNamed(axes_, name);
    return found == axes_.end() ? 0.0f : found->second;
}

float RawInput::motion(Name name) const {
    auto found = detail::findNamed(motion_, name);
    return found == motion_.end() ? 0.0f : found->second;
}

bool RawInput::buttonHeld(Name name) const {
    return std::find(buttons_.begin(), buttons_.end(), name) != buttons_.end();
}

void RawInput::clear() {
    axes_.clear();
    motion_.clear();
    buttons_.clear();
    keys_ = 0;
    pointer_ = {};
}

void RawInput::setPointer(const PointerState& pointer) {
    // A mouse at rest gives way to a finger that is down; between two pressed pointers the one
    // already stored stays.
    const bool takesOver = !pointer_.present || (pointer.pressed && !pointer_.pressed);
    if (pointer.present && takesOver && std::isfinite(pointer.x) && std::isfinite(pointer.y))
        pointer_ = pointer;
}

void RawInput::reserveLike(const RawInput& other) {
    axes_.reserve(other.axes_.size());
    motion_.reserve(other.motion_.size());
    buttons_.reserve(other.buttons_.size());
}

void RawInput::merge(const RawInput& other) {
    for (const auto& [name, value] : other.axes_)
        setAxis(name, value);
    for (const auto& [name, delta] : other.motion_)
        addMotion(name, delta);
    for (Name name : other.buttons_)
        holdButton(name);
    keys_ |= other.keys_;
    setPointer(other.pointer_);
}

}  // namespace kestrel
