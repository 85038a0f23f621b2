/*
 * Plays queued events back as one device, frame by frame. The builder calls check their arguments
 * with asserts and append to one of two queues, split by frame or time trigger; the next poll
 * sorts them if anything was added. That poll then moves due events into the active list, drops
 * those whose span is over and reports the rest. Polls must come with frame numbers and times that
 * don't go back, because the cursors move forward past events that have begun.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

namespace kestrel {

namespace {

// Frame times are sums of float deltas; without a margin a trigger at 2.5 s could slip to the
// frame after the one that was meant.
constexpr double kTimeMargin = 1e-6;

}  // namespace

ScriptedInput::At ScriptedInput::At::frame(long frame) {
    assert(frame >= 0 && "ScriptedInput::At::frame: frame numbers start at 0");
    return At{.byTime = false, .frameNumber = frame, .seconds = 0};
}

ScriptedInput::At ScriptedInput::At::time(double seconds) {
    assert(std::isfinite(seconds) && seconds >= 0 &&
           "ScriptedInput::At::time: unscaled seconds since start, >= 0");
    return At{.byTime = true, .frameNumber = 0, .seconds = seconds};
}

ScriptedInput::For ScriptedInput::For::frames(long count) {
    assert(count >= 1 && "ScriptedInput::For::frames: an event lasts at least one frame");
    return For{.byTime = false, .frameCount = count, .duration = 0};
}

ScriptedInput::For ScriptedInput::For::seconds(double seconds) {
    assert(std::isfinite(seconds) && seconds > 0 &&
           "ScriptedInput::For::seconds: a span in seconds must be > 0; use For::frames(1) for "
           "one frame");
    return For{.byTime = true, .frameCount = 1, .duration = seconds};
}

ScriptedInput& ScriptedInput::press(At when, std::string button) {
    return hold(when, For::frames(1), std::move(button));
}

ScriptedInput& ScriptedInput::hold(At when, For span, std::string button) {
    assert(!button.empty() && "ScriptedInput: name the button to hold");
    add(Event{.action = Action::Button, .name = Name(button), .when = when, .span = span});
    return *this;
}

ScriptedInput& ScriptedInput::key(At when, Key key, For span) {
    add(Event{.action = Action::Key, .key = key, .when = when, .span = span});
    return *this;
}

ScriptedInput& ScriptedInput::axis(At when, std::string name, float value, For span) {
    assert(!name.empty() && "ScriptedInput: name the axis");
    assert(std::isfinite(value) && value >= -1 && value <= 1 &&
           "ScriptedInput::axis: a positional axis stands in -1..1; use motion() for deltas");
    add(Event{
        .action = Action::Axis, .name = Name(name), .value = value, .when = when, .span = span});
    return *this;
}

ScriptedInput& ScriptedInput::motion(At when, std::string name, float value, For span) {
    assert(!name.empty() && "ScriptedInput: name the motion axis");
    assert(std::isfinite(value) && "ScriptedInput::motion: the value must be a finite number");
    add(Event{
        .action = Action::Motion, .name = Name(name), .value = value, .when = when, .span = span});
    return *this;
}

ScriptedInput& ScriptedInput::touch(At when, float x, float y, For span) {
    assert(std::isfinite(x) && std::isfinite(y) &&
           "ScriptedInput::touch: the place must be finite screen pixels");
    add(Event{.action = Action::Touch, .value = x, .valueY = y, .when = when, .span = span});
    return *this;
}

void ScriptedInput::add(Event event) {
    (event.when.byTime ? byTime_ : byFrame_).push_back(std::move(event));
    // Sorting waits for the next poll, so adding many events in a row costs one sort. Events may
    // also be added between polls of a running script.
    unsorted_ = true;
}

void ScriptedInput::sortPending() {
    // Events before a cursor were moved into active_ but still carry their trigger. They must go
    // before the cursors return to 0, or they would begin a second time. With the cursor at 2 of 5
    // events, the first two are erased and the other three are sorted with the new ones.
    byFrame_.erase(byFrame_.begin(), byFrame_.begin() + std::ptrdiff_t(frameCursor_));
    byTime_.erase(byTime_.begin(), byTime_.begin() + std::ptrdiff_t(timeCursor_));
    frameCursor_ = timeCursor_ = 0;
    std::stable_sort(byFrame_.begin(), byFrame_.end(), [](const Event& a, const Event& b) {
        return a.when.frameNumber < b.when.frameNumber;
    });
    std::stable_sort(byTime_.begin(), byTime_.end(), [](const Event& a, const Event& b) {
        return a.when.seconds < b.when.seconds;
    });
    unsorted_ = false;
}

void ScriptedInput::begin(Event& event, const InputFrame& frame) {
    event.beganFrame = frame.frame;
    // A span in seconds runs from the time asked for, not from the frame that happened to reach
    // it, so "hold from 2.5 s for 1 s" ends at 3.5 s at any frame rate.
    event.beganTime = event.when.byTime ? event.when.seconds : frame.unscaledTime;
    // This empties the queue's entry, so the caller has to step its cursor past it, as poll() does
    // in the same expression.
    active_.push_back(std::move(event));
}

// A span of 2 frames begun on frame 40 is active on 40 and 41; on 42 the difference is 2 and it
// ends.
bool ScriptedInput::stillActive(const Event& event, const InputFrame& frame) const {
    // Keeps a very short span visible: asked for at 2.5 s for 0.001 s and reached by a frame at
    // 2.51 s, it is already over by time but is still reported once.
    if (frame.frame == event.beganFrame) return true;
    if (event.span.byTime) {
        return frame.unscaledTime < event.beganTime + event.span.duration - kTimeMargin;
    }
    // Written as a difference so a huge span cannot overflow.
    return frame.frame - event.beganFrame < event.span.frameCount;
}

void ScriptedInput::poll(const InputFrame& frame, RawInput& into) {
    if (unsorted_) sortPending();
    // The comparison is <=, so a trigger that polling jumped over still begins: frame 30 starts on
    // frame 33 if that is the first one polled. Frame triggers are begun before time triggers,
    // which puts them earlier in active_.
    while (frameCursor_ < byFrame_.size() &&
           byFrame_[frameCursor_].when.frameNumber <= frame.frame) {
        begin(byFrame_[frameCursor_++], frame);
    }
    while (timeCursor_ < byTime_.size() &&
           byTime_[timeCursor_].when.seconds <= frame.unscaledTime + kTimeMargin) {
        begin(byTime_[timeCursor_++], frame);
    }

    // Runs after the new events are in, and keeps the order of those that stay. The touch case
    // below relies on that order, since a later event overwrites an earlier one.
    std::erase_if(active_, [&](const Event& event) { return !stillActive(event, frame); });
    bool touched = false;
    for (const Event& event : active_) {
        switch (event.action) {
            case Action::Button:
                into.holdButton(event.name);
                break;
            case Action::Key:
                into.holdKey(event.key);
                break;
            case Action::Axis:
                into.setAxis(event.name, event.value);
                break;
            case Action::Motion:
                into.addMotion(event.name, event.value);
                break;
            case Action::Touch:
                // Of touches that overlap, the one begun last holds the pointer.
                lastTouch_ = {true, event.value, event.valueY, true};
                touched = true;
                break;
        }
    }
    // The place and the present flag stay, so the release is reported where the last touch was.
    // Before the first touch the pointer is not present, and setPointer() ignores it.
    if (!touched) lastTouch_.pressed = false;
    into.setPointer(lastTouch_);
}

std::size_t ScriptedInput::eventsLeft() const {
    // Active events are dropped in poll(), so an event on its last frame still counts here until
    // the next poll.
    return (byFrame_.size() - frameCursor_) + (byTime_.size() - timeCursor_) + active_.size();
}

bool ScriptedInput::finished() const {
    return eventsLeft() == 0;
}

}  // namespace kestrel
