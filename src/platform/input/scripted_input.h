#pragma once
// A source that plays a timeline of button holds, key holds and axis values: the input of tests,
// replays and the runner's `--input FILE`.
//
// Each event starts on a trigger, a frame number or a time, and lasts a span of frames or
// seconds. Times are unscaled seconds since start (`InputFrame::unscaledTime`), so a script runs
// the same through pauses and slow motion. An event begins on the first polled frame at or after
// its trigger and is active on that frame whatever its span, so a short event never falls between
// two frames. A span in frames counts polled frames from the first; a span in seconds ends at the
// first frame whose time reaches trigger time + span (for a frame trigger: that frame's time +
// span). Times are compared with a margin of a microsecond, so 2.5 s lands on the frame that
// accumulated 150 sixtieths of a second even when rounding left it at 2.4999999.
//
// Events may overlap in any way: a button held by two events stays held until both end (so two
// presses on adjacent frames are one press), an axis set by two events takes the value of larger
// magnitude, and motion events add up.
//
// Timeline files are JSON (comments allowed) with one member, "events", an array of objects.
// Each event has exactly one trigger, exactly one action, and at most one span:
//
//   trigger   "frame": integer >= 0        the frame number (`InputFrame::frame`) to start on
//             "time": number >= 0          unscaled seconds since start
//   action    "press": "Name"              button held for one frame; takes no span
//             "hold": "Name"               button held for its span, which it must give
//             "key": "Escape" | "Space"    key held for its span (default one frame)
//             "axis": "Name", "value": v   positional axis at v in -1..1 for its span (default
//                                          one frame)
//             "motion": "Name", "value": v motion of v each frame of its span (default one frame)
//             "touch": [x, y]              the pointer pressed at screen pixels x, y (origin
//                                          bottom left) for its span (default one frame); it is
//                                          released where it was when the span ends
//   span      "frames": integer >= 1       that many frames
//             "for": number > 0            that many seconds
//
// Example:
//   { "events": [
//     { "frame": 30, "press": "CycleWeapons" },
//     { "time": 2.5, "hold": "Fire1", "for": 1.0 },
//     { "frame": 10, "axis": "CycleWeapons", "value": -1, "frames": 1 },
//     { "frame": 5, "key": "Escape" },
//     { "frame": 40, "touch": [320, 200], "frames": 2 }
//   ] }
//
// A fault in a file gives one message naming the file and the JSON pointer of the fault, such as
// `input.json: /events/3/frame: expected an integer >= 0`, and adds no event of that file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/input/input_source.h"

namespace kestrel {

class Log;

class ScriptedInput final : public InputSource {
public:
    // When an event starts.
    struct At {
        static At frame(long frame);     // frame number >= 0
        static At time(double seconds);  // unscaled seconds >= 0
        bool byTime = false;
        long frameNumber = 0;
        double seconds = 0;
    };
    // How long an event lasts.
    struct For {
        static For frames(long count);       // >= 1
        static For seconds(double seconds);  // > 0
        bool byTime = false;
        long frameCount = 1;
        double duration = 0;  // seconds, when byTime
    };

    // Builders for tests and tools; they return *this to chain. Names are the game's control
    // names; an empty name or an axis value outside -1..1 is a programmer error.
    ScriptedInput& press(At when, std::string button);
    ScriptedInput& hold(At when, For span, std::string button);
    ScriptedInput& key(At when, Key key, For span = For::frames(1));
    ScriptedInput& axis(At when, std::string name, float value, For span = For::frames(1));
    ScriptedInput& motion(At when, std::string name, float value, For span = For::frames(1));
    // The pointer held down at (x, y), bottom-left origin, for the span; once no touch is active
    // it stays at the last touch's place, released, so the release lands where the finger was.
    ScriptedInput& touch(At when, float x, float y, For span = For::frames(1));

    // Adds the events of a timeline (format above). `fileName` names the text in messages. On a
    // fault nothing is added, and the message also goes to `log` as one error line when given.
    Status addTimeline(std::string_view jsonText, std::string_view fileName, Log* log = nullptr);
    Status addTimelineFile(const std::string& path, Log* log = nullptr);

    // True once every event has ended, as seen by the poll after its last frame: a replay is over.
    bool finished() const;
    // Events not yet ended: waiting for their trigger or still active.
    std::size_t eventsLeft() const;

    void poll(const InputFrame& frame, RawInput& into) override;

private:
    enum class Action { Button, Key, Axis, Motion, Touch };
    struct Event {
        Action action = Action::Button;
        Name name{};  // control name, for every action except Key
        Key key = Key::Escape;
        float value = 0;   // axis and motion values; a touch's x
        float valueY = 0;  // a touch's y
        At when{};
        For span{};
        long beganFrame = 0;
        double beganTime = 0;
    };

    void add(Event event);
    void sortPending();
    bool stillActive(const Event& event, const InputFrame& frame) const;
    void begin(Event& event, const InputFrame& frame);

    // Events not yet begun, by kind of trigger; each sorted by trigger from its cursor on, with
    // the order of addition kept among equal triggers so replays stay reproducible.
    std::vector<Event> byFrame_;
    std::vector<Event> byTime_;
    std::size_t frameCursor_ = 0;
    std::size_t timeCursor_ = 0;
    bool unsorted_ = false;
    std::vector<Event> active_;
    PointerState lastTouch_;  // where the pointer was last pressed; not present before any touch
};

}  // namespace kestrel
