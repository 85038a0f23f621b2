/*
 * Checks when scripted events start and end, and that a timeline read from JSON behaves like one
 * built in code. The timing tests build a script, hand it to an Input and step a FrameClock,
 * comparing button, axis, key and pointer answers with the frames on which they are due. The
 * parsing tests call addTimeline or addTimelineFile, mostly on a script with no Input, and look at
 * the Status, the log and the number of events left. A rejected timeline must report one error and
 * leave the script as it was.
 */
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/frame_clock.h"
#include "platform/input/input.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace kestrel {
namespace {

using At = ScriptedInput::At;
using For = ScriptedInput::For;

// Frames start at 0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875 s: exact in binary.
constexpr double kDelta = 0.125;

// Gives one character per frame, '#' while the button is held. The clock starts again at frame 0
// on each call, so every trace needs an Input that has not begun a frame.
std::string heldTrace(Input& input, std::string_view button, int frames, double delta = kDelta) {
    FrameClock clock;
    std::string trace;
    for (int i = 0; i < frames; ++i) {
        input.beginFrame(clock.next(delta));
        trace += input.button(button) ? '#' : '.';
    }
    return trace;
}

struct TimingCase {
    const char* what;
    std::function<void(ScriptedInput&)> script;
    const char* held;
};

// A time trigger fires on the first frame at or after it, and a span in seconds ends before the
// frame that reaches its end. A hold from 0.25 s for 0.5 s ends at 0.75 s, so it covers frames 2
// to 5 and not frame 6. From 0.3 s for 0.3 s the end is 0.6 s: frames 3 and 4 are held and frame
// 5, at 0.625 s, is not. Counted from frame 3 at 0.375 s, the end would be 0.675 s and frame 5
// would be held too.
TEST(ScriptedInput, TriggersAndSpansByFrameAndByTime) {
    const std::vector<TimingCase> cases = {
        {"a press holds for its frame only",
         [](ScriptedInput& s) { s.press(At::frame(2), "Fire1"); }, "..#....."},
        {"frames count from the trigger frame",
         [](ScriptedInput& s) { s.hold(At::frame(1), For::frames(3), "Fire1"); }, ".###...."},
        {"a time trigger with a span in seconds",
         [](ScriptedInput& s) { s.hold(At::time(0.25), For::seconds(0.5), "Fire1"); }, "..####.."},
        {"time zero is the first frame", [](ScriptedInput& s) { s.press(At::time(0), "Fire1"); },
         "#......."},
        {"a time between frames starts on the next frame",
         [](ScriptedInput& s) { s.hold(At::time(0.3), For::frames(2), "Fire1"); }, "...##..."},
        {"seconds after a frame trigger count from that frame's time",
         [](ScriptedInput& s) { s.hold(At::frame(2), For::seconds(0.3), "Fire1"); }, "..###..."},
        {"seconds after a time trigger count from the trigger, not the frame that reached it",
         [](ScriptedInput& s) { s.hold(At::time(0.3), For::seconds(0.3), "Fire1"); }, "...##..."},
        {"a span shorter than a frame still shows on one frame",
         [](ScriptedInput& s) { s.hold(At::time(0.3), For::seconds(0.01), "Fire1"); }, "...#...."},
        {"events may be added in any order",
         [](ScriptedInput& s) {
             s.press(At::frame(5), "Fire1").press(At::frame(1), "Fire1");
             // 0.375 s is the start of frame 3, so a time trigger lands between the two frame
             // triggers, which were themselves added in reverse order.
             s.press(At::time(0.375), "Fire1");
         },
         ".#.#.#.."},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        c.script(addScript(input));
        EXPECT_EQ(heldTrace(input, "Fire1", 8), c.held);
    }
}

TEST(ScriptedInput, TimeTriggersAllowForClockRounding) {
    // Ten steps of 0.1 s add up to 0.9999999999999999: the hold from 1 s must still start on
    // frame 10 and last exactly five frames.
    Input input;
    // An exact comparison would start the hold on frame 11, one frame late. The 17 frames leave
    // two after the hold, so an end that comes late shows as well.
    addScript(input).hold(At::time(1.0), For::seconds(0.5), "Fire1");
    EXPECT_EQ(heldTrace(input, "Fire1", 17, 0.1), "..........#####..");
}

TEST(ScriptedInput, OverlappingEventsMergeLikeSources) {
    Input input;
    addScript(input)
        .axis(At::frame(0), "Horizontal", 0.4f, For::frames(3))
        .axis(At::frame(1), "Horizontal", -0.9f)
        .motion(At::frame(1), "Mouse X", 1)
        .motion(At::frame(1), "Mouse X", 2);
    FrameClock clock;
    std::vector<float> horizontal, mouse;
    for (int i = 0; i < 3; ++i) {
        input.beginFrame(clock.next(kDelta));
        horizontal.push_back(input.axisRaw("Horizontal"));
        mouse.push_back(input.axisRaw("Mouse X"));
    }
    // On frame 1 both axis events are live and -0.9 wins by magnitude. It does not replace the
    // longer event, so frame 2 is back at 0.4. The two motions on frame 1 add up to 3.
    EXPECT_EQ(horizontal, (std::vector<float>{0.4f, -0.9f, 0.4f}));
    EXPECT_EQ(mouse, (std::vector<float>{0, 3, 0}));
}

TEST(ScriptedInput, FinishedOnceTheLastEventHasEnded) {
    Input input;
    ScriptedInput& script = addScript(input);
    script.press(At::frame(0), "Jump").hold(At::frame(1), For::frames(2), "Fire1");
    EXPECT_EQ(script.eventsLeft(), 2u);
    FrameClock clock;
    for (int i = 0; i < 3; ++i)
        input.beginFrame(clock.next(kDelta));
    // The three frames begun so far are 0, 1 and 2, and the hold still covers frame 2. The script
    // counts as finished when frame 3 begins, the first frame with nothing left to play.
    EXPECT_FALSE(script.finished());
    input.beginFrame(clock.next(kDelta));
    EXPECT_TRUE(script.finished());
}

// The file form of a timeline plays exactly like the same timeline built in code.
TEST(ScriptedInput, TimelineTextPlaysLikeTheBuilder) {
    // In this form "frames" gives a span in frames and "for" gives it in seconds, whichever kind
    // of trigger the event has. An event with neither lasts one frame, as the builder calls below
    // do when they leave out the span. CycleWeapons appears both as a button and as an axis, at
    // different frames.
    const char* text = R"({ "events": [
        // Comments are allowed, for hand-written replays.
        { "frame": 30, "press": "CycleWeapons" },
        { "time": 2.5, "hold": "Fire1", "for": 1.0 },
        { "frame": 10, "axis": "CycleWeapons", "value": -1, "frames": 1 },
        { "frame": 5, "key": "Escape" },
        { "time": 1, "key": "Space", "frames": 3 },
        { "frame": 40, "axis": "Horizontal", "value": 0.5, "for": 0.25 },
        { "frame": 41, "motion": "Mouse X", "value": 12.5, "frames": 2 },
        { "time": 0.5, "hold": "Jump", "frames": 4 },
        { "frame": 50, "touch": [320, 200], "frames": 3 },
        { "frame": 60, "touch": [10.5, 700] }
    ] })";
    Input fromText;
    Log log;
    log.setEcho(false);
    // The second argument serves as the name at the front of error messages. No file is opened
    // here, since the text is passed in.
    const Status result = addScript(fromText).addTimeline(text, "input.json", &log);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(log.lines().size(), 0u);

    Input fromCode;
    addScript(fromCode)
        .press(At::frame(30), "CycleWeapons")
        .hold(At::time(2.5), For::seconds(1.0), "Fire1")
        .axis(At::frame(10), "CycleWeapons", -1)
        .key(At::frame(5), Key::Escape)
        .key(At::time(1), Key::Space, For::frames(3))
        .axis(At::frame(40), "Horizontal", 0.5f, For::seconds(0.25))
        .motion(At::frame(41), "Mouse X", 12.5f, For::frames(2))
        .hold(At::time(0.5), For::frames(4), "Jump")
        .touch(At::frame(50), 320, 200, For::frames(3))
        .touch(At::frame(60), 10.5f, 700);

    const std::vector<std::string> names = {"CycleWeapons", "Fire1", "Horizontal", "Mouse X",
                                            "Jump"};
    // Two clocks in step, because next() advances the clock it is called on. A shared clock called
    // twice would put the two inputs on different frames.
    FrameClock textClock, codeClock;
    int framesFiring = 0;
    // 240 frames at 60 a second make 4 s, enough to outlast the latest event, the Fire1 hold that
    // runs from 2.5 s to 3.5 s.
    for (int i = 0; i < 240; ++i) {
        fromText.beginFrame(textClock.next(1.0 / 60));
        fromCode.beginFrame(codeClock.next(1.0 / 60));
        SCOPED_TRACE("frame " + std::to_string(i));
        for (const std::string& name : names) {
            EXPECT_EQ(fromText.button(name), fromCode.button(name)) << name;
            EXPECT_EQ(fromText.buttonDown(name), fromCode.buttonDown(name)) << name;
            EXPECT_EQ(fromText.axis(name), fromCode.axis(name)) << name;
            EXPECT_EQ(fromText.axisRaw(name), fromCode.axisRaw(name)) << name;
        }
        for (Key key : {Key::Escape, Key::Space}) {
            EXPECT_EQ(fromText.key(key), fromCode.key(key));
            EXPECT_EQ(fromText.keyDown(key), fromCode.keyDown(key));
        }
        const PointerState& read = fromText.pointer();
        const PointerState& built = fromCode.pointer();
        EXPECT_EQ(read.present, built.present);
        EXPECT_EQ(read.pressed, built.pressed);
        EXPECT_EQ(read.x, built.x);
        EXPECT_EQ(read.y, built.y);
        framesFiring += fromText.button("Fire1") ? 1 : 0;
    }
    // The comparisons above would also pass if both inputs stayed silent. This count ties them to
    // the timeline: a hold of 1.0 s at 60 frames a second is 60 frames.
    EXPECT_EQ(framesFiring, 60);
}

struct BadTimeline {
    const char* text;
    const char* error;  // after "input.json: "; syntax errors are matched on this prefix only
};

TEST(ScriptedInput, BadTimelinesNameTheFaultAndAddNothing) {
    // The table below keeps plain char pointers into these strings, so they must be named
    // variables that live as long as `cases`; a temporary would leave its pointer dangling.
    const std::string deepFixture = fixtureFile("bad/input_timeline/deep-nesting.json");
    const std::string rawByte = fixtureFile("bad/input_timeline/raw-byte-in-string.json");
    // The text before the brackets is 50 characters long and leaves three levels open: the object,
    // the events array and the event. The 510th bracket therefore opens level 513, the first one
    // past the limit of 512, at column 50 + 510 = 560.
    const std::string deep = R"({ "events": [ { "frame": 1, "press": "Jump", "x": )" +
                             std::string(100000, '[') + std::string(100000, ']') + "} ] }";
    // Faults in the JSON text are placed by line and column, counted from 1. Faults in its content
    // are placed by a JSON Pointer, where indexes count from 0 and a member name has "/" written
    // as "~1" and "~" as "~0", so "a/b~" becomes "a~1b~0". The case at /events/3 puts three good
    // events before the bad one, so adding events while reading would leave some behind.
    const std::vector<BadTimeline> cases = {
        {R"({ "events": [ { "frame": 1, } ] })",
         "line 1, column 29: invalid JSON: syntax error while parsing object key"},
        {"{ \"events\": [\n  { \"frame\": 1,\n    \"motion\": \"Mouse X\", \"value\": 1e400 } ] }",
         "line 3, column 35: invalid JSON: number overflow parsing '1e400'"},
        {"", "line 1, column 1: invalid JSON: syntax error"},
        // Found by fuzzing.
        {deepFixture.c_str(), "line 1, column 560: invalid JSON: nested deeper than 512 levels"},
        {rawByte.c_str(),
         "line 1, column 5: invalid JSON: syntax error while parsing value - "
         "invalid string: missing closing quote; last read: '\"\\x7f\\x7f'"},
        // Refused before parsing, so no recursive dump of the value can exhaust the stack.
        {deep.c_str(), "line 1, column 560: invalid JSON: nested deeper than 512 levels"},
        // Control characters from the file reach the line escaped: it stays one line.
        {R"({ "events": [ { "frame": 1, "press": "Jump", "x\ny\u001b[0m": 2 } ] })",
         R"(/events/0/x\ny\x1b[0m: unknown member)"},
        {R"({ "events": [ { "frame": 1, "key": "Tab\n\t" } ] })",
         R"(/events/0/key: unknown key "Tab\n\t"; expected "Escape" or "Space")"},
        {R"([])", R"(/: expected an object with an "events" array, got [])"},
        {R"({})", R"(/: missing "events", the array of events)"},
        {R"({ "events": [], "evnts": [] })",
         R"(/evnts: unknown member; a timeline has only "events")"},
        {R"({ "events": {} })", "/events: expected an array of events, got {}"},
        {R"({ "events": [ 5 ] })", "/events/0: expected an event object, got 5"},
        {R"({ "events": [ { "frame": 1, "press": "Jump", "fram": 2 } ] })",
         R"(/events/0/fram: unknown member; expected one of "frame", "time", "press", "hold", )"
         R"("key", "axis", "value", "motion", "touch", "frames" or "for")"},
        {R"({ "events": [ { "frame": 1, "press": "Jump", "a/b~": 2 } ] })",
         "/events/0/a~1b~0: unknown member"},
        {R"({ "events": [ { "press": "Jump" } ] })",
         R"(/events/0: needs a trigger: "frame" or "time")"},
        {R"({ "events": [ { "frame": 1, "time": 1, "press": "Jump" } ] })",
         R"(/events/0: has both "frame" and "time"; give only one of "frame" or "time")"},
        {R"({ "events": [ { "frame": 0, "press": "A" }, { "frame": 1, "press": "A" },
                          { "frame": 2, "press": "A" }, { "frame": 1.5, "press": "A" } ] })",
         "/events/3/frame: expected an integer >= 0, got 1.5"},
        {R"({ "events": [ { "frame": -2, "press": "Jump" } ] })",
         "/events/0/frame: expected an integer >= 0, got -2"},
        {R"({ "events": [ { "frame": "10", "press": "Jump" } ] })",
         R"(/events/0/frame: expected an integer >= 0, got "10")"},
        {R"({ "events": [ { "time": -0.5, "press": "Jump" } ] })",
         "/events/0/time: expected seconds >= 0, got -0.5"},
        {R"({ "events": [ { "time": true, "press": "Jump" } ] })",
         "/events/0/time: expected seconds >= 0, got true"},
        {R"({ "events": [ { "frame": 1 } ] })",
         R"(/events/0: needs an action: "press", "hold", "key", "axis", "motion" or "touch")"},
        {R"({ "events": [ { "frame": 1, "press": "Jump", "hold": "Jump", "frames": 2 } ] })",
         R"(/events/0: has both "press" and "hold"; give only one of "press", "hold", "key", )"
         R"("axis", "motion" or "touch")"},
        {R"({ "events": [ { "frame": 1, "touch": [10] } ] })",
         "/events/0/touch: expected [x, y] in screen pixels, got [10]"},
        {R"({ "events": [ { "frame": 1, "touch": [10, "top"] } ] })",
         R"(/events/0/touch: expected [x, y] in screen pixels, got [10,"top"])"},
        {R"({ "events": [ { "frame": 1, "touch": [10, 20], "value": 1 } ] })",
         R"(/events/0/value: only "axis" and "motion" events take a value)"},
        {R"({ "events": [ { "frame": 1, "press": "" } ] })",
         R"(/events/0/press: expected a non-empty name, got "")"},
        {R"({ "events": [ { "frame": 1, "hold": 3, "frames": 2 } ] })",
         "/events/0/hold: expected a non-empty name, got 3"},
        {R"({ "events": [ { "frame": 1, "key": "Enter" } ] })",
         R"(/events/0/key: unknown key "Enter"; expected "Escape" or "Space")"},
        {R"({ "events": [ { "frame": 1, "axis": "Horizontal" } ] })",
         R"(/events/0: an "axis" event needs a "value")"},
        {R"({ "events": [ { "frame": 1, "axis": "Horizontal", "value": 2 } ] })",
         "/events/0/value: expected a number in -1..1, got 2"},
        {R"({ "events": [ { "frame": 1, "axis": "Horizontal", "value": "left" } ] })",
         R"(/events/0/value: expected a number in -1..1, got "left")"},
        {R"({ "events": [ { "frame": 1, "motion": "Mouse X", "value": 1e300 } ] })",
         "/events/0/value: expected a finite number, got 1e+300"},
        {R"({ "events": [ { "frame": 1, "press": "Jump", "value": 1 } ] })",
         R"(/events/0/value: only "axis" and "motion" events take a value)"},
        {R"({ "events": [ { "frame": 1, "press": "Jump", "frames": 3 } ] })",
         R"(/events/0/frames: a press lasts one frame; use "hold" to hold a button longer)"},
        {R"({ "events": [ { "frame": 1, "hold": "Jump" } ] })",
         R"(/events/0: a hold needs a span: "frames" or "for")"},
        {R"({ "events": [ { "frame": 1, "hold": "Jump", "frames": 0 } ] })",
         "/events/0/frames: expected an integer >= 1, got 0"},
        {R"({ "events": [ { "frame": 1, "hold": "Jump", "for": 0 } ] })",
         "/events/0/for: expected seconds > 0, got 0"},
        {R"({ "events": [ { "frame": 1, "hold": "Jump", "frames": 2, "for": 1 } ] })",
         R"(/events/0: has both "frames" and "for"; give only one of "frames" or "for")"},
    };
    for (const BadTimeline& c : cases) {
        SCOPED_TRACE(c.text);
        Log log;
        log.setEcho(false);
        ScriptedInput script;
        // One event is there beforehand, so the count at the end of the loop shows both that
        // nothing was added and that the earlier event was kept.
        script.press(At::frame(0), "Jump");
        const Status result = script.addTimeline(c.text, "input.json", &log);
        EXPECT_FALSE(result.ok());
        const std::string expected = std::string("input.json: ") + c.error;
        // Compares only as much of the message as the table gives. substr cuts its length to what
        // is there, so a shorter message fails the comparison and does not throw.
        EXPECT_EQ(result.message().substr(0, expected.size()), expected) << result.message();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text, result.message());
        EXPECT_EQ(script.eventsLeft(), 1u) << "a bad timeline must add none of its events";
    }
}

TEST(ScriptedInput, TimelineFilesAreNamedInTheirMessages) {
    Log log;
    log.setEcho(false);
    ScriptedInput script;
    TempFolder folder;

    const std::string missing = folder.file("missing.json");
    Status result = script.addTimelineFile(missing, &log);
    EXPECT_FALSE(result.ok());
    // The message carries the full path that was passed in, followed by the system's own text for
    // a file that does not exist.
    EXPECT_EQ(result.message(), missing + ": cannot open: No such file or directory");

    const std::string bad = folder.file("bad.json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // addTimelineFile opens the file.
    std::ofstream(bad) << R"({ "events": [ { "frame": 1, "key": "Tab" } ] })";
    result = script.addTimelineFile(bad, &log);
    EXPECT_EQ(result.message(),
              bad + R"(: /events/0/key: unknown key "Tab"; expected "Escape" or "Space")");

    const std::string good = folder.file("good.json");
    std::ofstream(good) << R"({ "events": [ { "frame": 1, "key": "Space", "frames": 2 } ] })";
    result = script.addTimelineFile(good, &log);
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(script.eventsLeft(), 1u);
    // One error for the missing file and one for the bad key. The good file adds none, although
    // all three calls share this log.
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

// The first touch is pressed on frames 2 and 3 and the second on frame 6. The pointer is absent
// before the first touch, but after a release it stays present and unpressed. The release frames
// are therefore 4 and 7, and the check on `i < 6` picks the position of the touch that has just
// ended.
TEST(ScriptedInput, ATouchHoldsThePointerForItsSpanThenReleasesItWhereItWas) {
    Input input;
    addScript(input).touch(At::frame(2), 100, 50, For::frames(2)).touch(At::frame(6), 300, 400);
    FrameClock clock;
    std::string trace;  // per frame: '-' no pointer, '#' pressed, '.' released
    for (int i = 0; i < 9; ++i) {
        input.beginFrame(clock.next(kDelta));
        const PointerState& pointer = input.pointer();
        trace += !pointer.present ? '-' : pointer.pressed ? '#' : '.';
        if (input.pointerUp()) {
            EXPECT_EQ(pointer.x, i < 6 ? 100 : 300) << "released where the finger was";
            EXPECT_EQ(pointer.y, i < 6 ? 50 : 400);
        }
        EXPECT_EQ(input.pointerDown(), i == 2 || i == 6) << "frame " << i;
    }
    EXPECT_EQ(trace, "--##..#..");
}

}  // namespace
}  // namespace kestrel
