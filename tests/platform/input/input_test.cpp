/*
 * Plays short timelines through an Input and compares what its queries answer, frame by frame,
 * with expected values. A script or a fake device is added as a source, beginFrame then takes the
 * next frame from a FrameClock, and the queries after it read that frame's state. Button and key
 * edges are compared as strings, axes as lists of floats. The cases cover edges, axis smoothing,
 * motion, merged sources, bad device values and the rule that frame numbers rise.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/input/frame_clock.h"
#include "platform/input/scripted_input.h"

namespace kestrel {
namespace {

using At = ScriptedInput::At;
using For = ScriptedInput::For;

// A power of two, so every smoothing step below is exact in float.
constexpr double kDelta = 0.125;

// One character per frame: '#' where the query answered true.
struct EdgeTrace {
    std::string held, down, up;
};

// The three queries come after beginFrame, so they describe the same frame. The clock is local and
// counts from 0, so `input` must not have begun a frame yet, or its frame numbers would fail to
// rise.
EdgeTrace traceButton(Input& input, std::string_view name, int frames) {
    FrameClock clock;
    EdgeTrace trace;
    for (int i = 0; i < frames; ++i) {
        input.beginFrame(clock.next(kDelta));
        trace.held += input.button(name) ? '#' : '.';
        trace.down += input.buttonDown(name) ? '#' : '.';
        trace.up += input.buttonUp(name) ? '#' : '.';
    }
    return trace;
}

struct EdgeCase {
    const char* what;
    std::function<void(ScriptedInput&)> script;
    const char* held;
    const char* down;
    const char* up;
};

TEST(Input, ButtonDownOnlyOnTheFrameAPressStarts) {
    const std::vector<EdgeCase> cases = {
        {"a one-frame press", [](ScriptedInput& s) { s.press(At::frame(2), "Fire1"); },  //
         "..#...", "..#...", "...#.."},
        {"a hold is down once, up once",
         [](ScriptedInput& s) { s.hold(At::frame(1), For::frames(3), "Fire1"); }, ".###..",
         ".#....", "....#."},
        {"presses on adjacent frames are one press, no release between",
         [](ScriptedInput& s) { s.press(At::frame(2), "Fire1").press(At::frame(3), "Fire1"); },
         "..##..", "..#...", "....#."},
        {"a release frame between presses makes two presses",
         [](ScriptedInput& s) { s.press(At::frame(1), "Fire1").press(At::frame(3), "Fire1"); },
         ".#.#..", ".#.#..", "..#.#."},
        {"overlapping holds stay held until the last ends",
         [](ScriptedInput& s) {
             // The first hold covers frames 0 to 2 and the second 1 to 4. Neither the second start
             // nor the first end may show as an edge, and the release comes on frame 5.
             s.hold(At::frame(0), For::frames(3), "Fire1")
                 .hold(At::frame(1), For::frames(4), "Fire1");
         },
         "#####.", "#.....", ".....#"},
        {"another button's press is not this one's",
         [](ScriptedInput& s) { s.press(At::frame(2), "Reload"); }, "......", "......", "......"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        c.script(addScript(input));
        const EdgeTrace trace = traceButton(input, "Fire1", 6);
        EXPECT_EQ(trace.held, c.held);
        EXPECT_EQ(trace.down, c.down);
        EXPECT_EQ(trace.up, c.up);
    }
}

TEST(Input, KeysHaveTheirOwnEdges) {
    Input input;
    // Escape is held on frames 1 and 2, and Space goes down in the middle of that hold. It must
    // neither restart nor end Escape's press, which is released on frame 3.
    addScript(input).key(At::frame(1), Key::Escape, For::frames(2)).key(At::frame(2), Key::Space);
    FrameClock clock;
    std::string escape, escapeDown, escapeUp, space;
    for (int i = 0; i < 5; ++i) {
        input.beginFrame(clock.next(kDelta));
        escape += input.key(Key::Escape) ? '#' : '.';
        escapeDown += input.keyDown(Key::Escape) ? '#' : '.';
        escapeUp += input.keyUp(Key::Escape) ? '#' : '.';
        space += input.keyDown(Key::Space) ? '#' : '.';
    }
    EXPECT_EQ(escape, ".##..");
    EXPECT_EQ(escapeDown, ".#...");
    EXPECT_EQ(escapeUp, "...#.");
    EXPECT_EQ(space, "..#..");
}

// The three lists run in step. The loop counts by the length of `input` and indexes the other two
// with no check, so they must be at least as long.
struct SmoothingCase {
    const char* what;
    AxisSettings settings;
    std::vector<float> input;  // per frame; 0 is no input that frame
    std::vector<float> smoothed;
    std::vector<float> raw;
};

// A step is the rate times kDelta: sensitivity 4 climbs 0.5 a frame, gravity 2 falls 0.25. The
// part-way case stops at its target, since 0.375 + 0.375 would pass the input of 0.5. The last
// case shows that the dead zone hides a small value without erasing it: the first step to 0.25 is
// under 0.3 and reads 0, yet the next frame reads 0.5, so the climb went on from 0.25.
TEST(Input, SmoothedAxisFollowsSensitivityGravitySnapAndDeadZone) {
    const std::vector<SmoothingCase> cases = {
        {"rises at sensitivity, falls back at gravity",
         {.sensitivity = 4, .gravity = 2, .dead = 0.001f, .snap = true},
         {1, 1, 1, 0, 0, 0, 0, 0},
         {0.5f, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0},
         {1, 1, 1, 0, 0, 0, 0, 0}},
        {"snap restarts from zero when the input reverses",
         {.sensitivity = 3, .gravity = 3, .dead = 0.001f, .snap = true},
         {1, 1, -1, -1},
         {0.375f, 0.75f, -0.375f, -0.75f},
         {1, 1, -1, -1}},
        {"without snap the value sweeps back through zero",
         {.sensitivity = 3, .gravity = 3, .dead = 0.001f, .snap = false},
         {1, 1, -1, -1, -1},
         {0.375f, 0.75f, 0.375f, 0, -0.375f},
         {1, 1, -1, -1, -1}},
        {"part-way input is approached and not overshot, both ways",
         {.sensitivity = 3, .gravity = 3, .dead = 0.001f, .snap = true},
         {0.5f, 0.5f, 0.25f},
         {0.375f, 0.5f, 0.25f},
         {0.5f, 0.5f, 0.25f}},
        {"input inside the dead zone counts as released: gravity, and no snap",
         {.sensitivity = 4, .gravity = 1, .dead = 0.1f, .snap = true},
         {0.05f, 1, 1, 0.05f, -0.05f},
         {0, 0.5f, 1, 0.875f, 0.75f},
         {0, 1, 1, 0, 0}},
        {"a smoothed value inside the dead zone reads as 0 on the way up and down",
         {.sensitivity = 2, .gravity = 2, .dead = 0.3f, .snap = true},
         {1, 1, 1, 0, 0, 0},
         {0, 0.5f, 0.75f, 0.5f, 0, 0},
         {1, 1, 1, 0, 0, 0}},
    };
    for (const SmoothingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        input.setAxisSettings("Horizontal", c.settings);
        ScriptedInput& script = addScript(input);
        for (size_t i = 0; i < c.input.size(); ++i) {
            // A frame with value 0 gets no event, so the fall is tested on missing input. An axis
            // event given without a span lasts one frame, which keeps the entries apart.
            if (c.input[i] != 0) script.axis(At::frame(long(i)), "Horizontal", c.input[i]);
        }
        FrameClock clock;
        for (size_t i = 0; i < c.input.size(); ++i) {
            input.beginFrame(clock.next(kDelta));
            EXPECT_FLOAT_EQ(input.axis("Horizontal"), c.smoothed[i]) << "frame " << i;
            EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), c.raw[i]) << "frame " << i;
        }
    }
}

TEST(Input, AxisMovesByEachFramesOwnDelta) {
    Input input;
    addScript(input).axis(At::frame(0), "Horizontal", 1, For::frames(10));
    FrameClock clock;
    // No settings are given, so the default rate applies: 0.25 s gives 0.75, which is 3 a second.
    // The last step of 0.0625 s then adds 0.1875.
    input.beginFrame(clock.next(0.25));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.75f);
    // A frame of no real time (a stalled clock) moves nothing.
    input.beginFrame(clock.next(0));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.75f);
    input.beginFrame(clock.next(0.0625));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.9375f);
}

// A trigger is a button: its axis is 1 from the press and 0 from the release frame, with no
// ramp either way, while a stick of the same name keeps its smoothing underneath.
TEST(Input, HeldButtonDrivesTheAxisOfTheSameNameUnsmoothed) {
    Input input;
    addScript(input)
        .hold(At::frame(0), For::frames(3), "Fire1")
        .axis(At::frame(5), "Fire1", 1, For::frames(2));
    FrameClock clock;
    // The stick is at rest during the hold, so its own value is still 0 when it moves on frame 5,
    // and it climbs by 3 * 0.125 = 0.375 a frame. On frame 7 raw drops to 0 at once, while the
    // smoothed value falls one step from 0.75.
    const std::vector<float> smoothed = {1, 1, 1, 0, 0, 0.375f, 0.75f, 0.375f};
    const std::vector<float> raw = {1, 1, 1, 0, 0, 1, 1, 0};
    for (size_t i = 0; i < smoothed.size(); ++i) {
        input.beginFrame(clock.next(kDelta));
        EXPECT_FLOAT_EQ(input.axis("Fire1"), smoothed[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(input.axisRaw("Fire1"), raw[i]) << "frame " << i;
    }
}

TEST(Input, MotionIsNeitherSmoothedNorClamped) {
    Input input;
    addScript(input).motion(At::frame(0), "Mouse X", 2.5f);
    FrameClock clock;
    input.beginFrame(clock.next(kDelta));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(input.axisRaw("Mouse X"), 2.5f);
    input.beginFrame(clock.next(kDelta));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0);
}

TEST(Input, SourcesMerge) {
    Input input;
    addScript(input)
        .hold(At::frame(0), For::frames(3), "Fire1")
        .axis(At::frame(0), "Horizontal", 0.3f, For::frames(6))
        .axis(At::frame(0), "Vertical", 0.6f, For::frames(6))
        .motion(At::frame(0), "Mouse X", 1, For::frames(6))
        .key(At::frame(0), Key::Escape, For::frames(6));
    addScript(input)
        .hold(At::frame(2), For::frames(3), "Fire1")
        .axis(At::frame(0), "Horizontal", -0.8f, For::frames(6))
        .axis(At::frame(0), "Vertical", -0.2f, For::frames(6))
        .motion(At::frame(0), "Mouse X", 2, For::frames(6))
        .key(At::frame(0), Key::Space, For::frames(6));

    FrameClock clock;
    input.beginFrame(clock.next(kDelta));
    // The larger magnitude wins whichever source reports it.
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), -0.8f);
    EXPECT_FLOAT_EQ(input.axisRaw("Vertical"), 0.6f);
    // Motion from several sources adds up, 1 + 2, where axis values compete by magnitude.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 3);
    EXPECT_TRUE(input.key(Key::Escape));
    EXPECT_TRUE(input.key(Key::Space));

    // The two holds touch at frame 2: one press for the merged button.
    std::string held = input.button("Fire1") ? "#" : ".";
    std::string down = input.buttonDown("Fire1") ? "#" : ".";
    for (int i = 1; i < 6; ++i) {
        input.beginFrame(clock.next(kDelta));
        held += input.button("Fire1") ? '#' : '.';
        down += input.buttonDown("Fire1") ? '#' : '.';
    }
    EXPECT_EQ(held, "#####.");
    EXPECT_EQ(down, "#.....");
}

// A device that reports garbage, as a broken driver or a touch glitch could.
class GarbledDevice : public InputSource {
public:
    void poll(const InputFrame&, RawInput& into) override {
        into.setAxis(Name("Horizontal"), std::numeric_limits<float>::quiet_NaN());
        into.setAxis(Name("Vertical"), 3);
        into.setAxis(Name("Aim"), -std::numeric_limits<float>::infinity());
        into.addMotion(Name("Mouse X"), std::numeric_limits<float>::infinity());
        into.addMotion(Name("Mouse Y"), 0.5f);
    }
};

TEST(Input, BadDeviceValuesNeverReachTheGame) {
    Input input;
    input.addSource(std::make_unique<GarbledDevice>());
    FrameClock clock;
    // Three frames let the smoothed Vertical arrive: its 3 is clamped to 1, and steps of 0.375
    // give 0.375, 0.75 and then 1, where the climb stops.
    for (int i = 0; i < 3; ++i)
        input.beginFrame(clock.next(kDelta));
    EXPECT_EQ(input.axisRaw("Horizontal"), 0);
    EXPECT_EQ(input.axis("Horizontal"), 0);
    EXPECT_EQ(input.axisRaw("Vertical"), 1);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
    // An infinite axis value counts as no input. It is not clamped to -1 in the way that
    // Vertical's 3 is clamped to 1.
    EXPECT_EQ(input.axisRaw("Aim"), 0);
    EXPECT_EQ(input.axis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 0.5f);
}

TEST(InputDeathTest, StartingTheSameFrameTwiceIsAProgrammerError) {
    Input input;
    input.beginFrame({3, 0, 0});
    // The macro runs the call in a child process and looks for the message in its error output. In
    // a build with NDEBUG it just runs the call and expects no death, so the check binds debug
    // builds only.
    EXPECT_DEBUG_DEATH(input.beginFrame({3, 0, 0}), "frame numbers must rise");
}

}  // namespace
}  // namespace kestrel
