/*
 * Checks how a JSON table of control names is read into a DeviceBindings and put to use by a
 * device. The reader works on a table the caller has filled: it replaces the parts given and, on a
 * fault, leaves the table alone and answers with a line naming the file and the place. Whole
 * tables are compared through their text form. Later tests load files through
 * DeviceInput::loadBindingsFile() and then feed events and frames, to see the log and the
 * resulting controls.
 */
#include "platform/input/device_bindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/device_input.h"
#include "platform/input/frame_clock.h"
#include "platform/input/input.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace kestrel {
namespace {

// The table as text, so two tables compare with a readable difference.
std::string describe(const DeviceBindings& table) {
    const auto names = [](const std::vector<PhysicalControl>& controls) {
        std::string out;
        for (PhysicalControl control : controls) {
            // A PhysicalControl is one number for both kinds: keys come first, from 0, and mouse
            // buttons follow. A value equal to KeyCode::Count is therefore mouse button 0.
            out += control < std::size_t(KeyCode::Count)
                       ? keyName(KeyCode(control))
                       : mouseButtonName(MouseButton(control - std::size_t(KeyCode::Count)));
            out += ',';
        }
        return out;
    };
    std::string out;
    for (const auto& button : table.buttons)
        out += "button " + button.name + ": " + names(button.controls) + "\n";
    for (const auto& axis : table.axes)
        out +=
            "axis " + axis.name + ": -" + names(axis.negative) + " +" + names(axis.positive) + "\n";
    for (const auto& key : table.keys)
        out += "key " + std::to_string(int(key.key)) + ": " + names(key.controls) + "\n";
    // std::to_string writes floats with six decimals, so smaller differences do not show. A field
    // that is not written out in this function is not compared by the tests that use it.
    out += "look " + table.lookX + " " + table.lookY + " " + table.wheel + " " +
           std::to_string(table.mouseScale) + " " + std::to_string(table.touchScale) + "\n";
    const TouchLayout& touch = table.touch;
    out += "stick " + touch.stickX + " " + touch.stickY + " " + std::to_string(touch.stickRadius) +
           " " + std::to_string(touch.stickDeadZone) + " " +
           std::to_string(touch.stickArea.size.x) + "\n";
    for (const auto& button : touch.buttons)
        out += "touch " + button.name + " " + std::to_string(button.position.x) + " " +
               std::to_string(button.position.y) + " " + std::to_string(button.radius) + "\n";
    return out;
}

TEST(DeviceBindings, TheShippedFileIsTheBuiltInTable) {
    DeviceBindings read;  // empty: every part must come from the file
    // The reader refuses a negative scale, so -1 left standing here cannot pass for a value from
    // the file.
    read.mouseScale = read.touchScale = -1;
    read.touch = TouchLayout{};
    const Status status =
        readDeviceBindingsFile(std::string(KESTREL_CONTENT_DIR) + "/input/bindings.json", read);
    ASSERT_TRUE(status) << status.message();
    // The file and defaults() hold the same table twice: a change to one has to be made in the
    // other too.
    EXPECT_EQ(describe(read), describe(DeviceBindings::defaults()));
}

TEST(DeviceBindings, APartGivenReplacesThatPartOnly) {
    DeviceBindings table = DeviceBindings::defaults();
    // The text contains a // comment, which the reader accepts although plain JSON has none.
    const Status status = readDeviceBindings(R"({
        // left-handed players
        "buttons": { "Fire1": ["Mouse Right", "Enter"], "Jump": ["0"] },
        "look": { "mouseScale": 0.25, "y": "Look Up" },
        "touch": { "stick": { "radius": 0.2 },
                   "buttons": [ { "name": "Fire1", "at": [0.1, 0.9], "radius": 0.15 } ] } })",
                                             "left.json", table);
    ASSERT_TRUE(status) << status.message();
    // Buttons are replaced as a whole, so built-in ones that are not listed are gone. Under look
    // and the touch stick the members are merged one by one: y changes and x stays, the radius
    // changes and the dead zone stays.
    ASSERT_EQ(table.buttons.size(), 2u);
    EXPECT_EQ(table.buttons[0].name, "Fire1");
    EXPECT_EQ(table.buttons[0].controls,
              (std::vector{physicalControl(MouseButton::Right), physicalControl(KeyCode::Enter)}));
    EXPECT_EQ(table.buttons[1].controls, std::vector{physicalControl(KeyCode::Num0)});
    EXPECT_EQ(table.axes.size(), DeviceBindings::defaults().axes.size());
    EXPECT_EQ(table.mouseScale, 0.25f);
    EXPECT_EQ(table.lookY, "Look Up");
    EXPECT_EQ(table.lookX, "Mouse X");
    EXPECT_EQ(table.touch.stickRadius, 0.2f);
    EXPECT_EQ(table.touch.stickDeadZone, TouchLayout::defaults().stickDeadZone);
    ASSERT_EQ(table.touch.buttons.size(), 1u);
    EXPECT_EQ(table.touch.buttons[0].name, "Fire1");
    EXPECT_EQ(table.touch.buttons[0].position, Vector2(0.1f, 0.9f));
    EXPECT_EQ(table.touch.buttons[0].radius, 0.15f);
}

TEST(DeviceBindings, AFaultNamesTheFileAndPlaceAndChangesNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The place is the path of member names and zero-based array positions from the top, so the
    // second entry of a positive list ends in /positive/1.
    const std::vector<Case> cases = {
        {R"({"buttons": {"Fire1": ["Mouse Lft"]}})",
         "b.json: /buttons/Fire1/0: unknown key \"Mouse Lft\""},
        {R"({"axes": {"Vertical": {"negative": ["S"], "positive": ["W", "Upp"]}}})",
         "b.json: /axes/Vertical/positive/1: unknown key \"Upp\""},
        {R"({"axes": {"Vertical": {"forward": ["W"]}}})",
         "b.json: /axes/Vertical/forward: unknown member"},
        {R"({"buttons": {"Fire1": "Mouse Left"}})",
         "b.json: /buttons/Fire1: expected an array of key names"},
        {R"({"buttons": {"Fire1": [3]}})", "b.json: /buttons/Fire1/0: expected a key name, got 3"},
        {R"({"keys": {"Enter": ["Enter"]}})",
         "b.json: /keys/Enter: unknown key of the input layer"},
        {R"({"look": {"mouseScale": -1}})", "b.json: /look/mouseScale: expected a number >= 0"},
        {R"({"look": {"x": ""}})", "b.json: /look/x: expected a control name"},
        {R"({"button": {}})", "b.json: /button: unknown member"},
        {R"({"touch": {"stick": {"radius": 0}}})",
         "b.json: /touch/stick/radius: expected a number in (0, 1], got 0"},
        {R"({"touch": {"stick": {"deadZone": 1}}})",
         "b.json: /touch/stick/deadZone: expected a number in [0, 1), got 1"},
        {R"({"touch": {"stick": {"size": 1}}})", "b.json: /touch/stick/size: unknown member"},
        {R"({"touch": {"buttons": [{"name": "Fire1", "at": [0.5, 1.5], "radius": 0.1}]}})",
         "b.json: /touch/buttons/0/at/1: expected a number in [0, 1], got 1.5"},
        {R"({"touch": {"buttons": [{"name": "Fire1", "at": [0.5], "radius": 0.1}]}})",
         "b.json: /touch/buttons/0/at: expected [x, y]"},
        {R"({"touch": {"buttons": [{"name": "Fire1", "radius": 0.1}]}})",
         "b.json: /touch/buttons/0: missing \"at\""},
        {R"({"touch": {"buttons": {}}})", "b.json: /touch/buttons: expected an array of buttons"},
        {R"([1])", "b.json: top level: expected an object"},
        {R"({"buttons": {"Fire1": ["R"]},})", "b.json: not valid JSON:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeviceBindings table = DeviceBindings::defaults();
        const Status status = readDeviceBindings(c.text, "b.json", table);
        ASSERT_FALSE(status);
        // rfind(text, 0) looks at position 0 only, which makes this a starts-with test. A row can
        // so stop at "not valid JSON:" and leave out the parser's own words.
        EXPECT_EQ(status.message().rfind(c.message, 0), 0u) << status.message();
        // Some rows have good entries before the bad one, such as "S" before "Upp", so nothing may
        // reach the table until the whole text has passed.
        EXPECT_EQ(describe(table), describe(DeviceBindings::defaults()));
    }
}

// Files that once ended the game or broke its log: each is refused in one printable line, the
// parser's quote of a bad token cut short, and the table stays as it was.
TEST(DeviceBindings, HostileFilesGiveOnePrintableLine) {
    struct Case {
        const char* fixture;
        std::string message;
    };
    // 1e999 is beyond double and stops the parser itself. 1e300 fits a double but not a float,
    // whose largest value is about 3.4e38, so the reader has to refuse it. Control bytes and
    // broken UTF-8 must come out as visible escapes, since the message goes into a log.
    const Case cases[] = {
        {"number-overflow.json",
         "b.json: not valid JSON: parse error at line 1, column 25: number overflow parsing "
         "'1e999'"},
        {"beyond-float.json", "b.json: /look/touchScale: expected a number >= 0, got 1e+300"},
        {"control-bytes-in-key.json",
         "b.json: /buttons/Fire\\n1\\x7f\\x1b[2J\\xc2\\x85/0: unknown key \"Mouse Lft\""},
        {"raw-byte.json",
         "b.json: not valid JSON: parse error at line 1, column 31: syntax error while parsing "
         "value - invalid string: ill-formed UTF-8 byte; last read: '\"Mouse \\xff'"},
        {"unclosed-comment.json",
         "b.json: not valid JSON: parse error at line 2, column 1: syntax error while parsing "
         "object - invalid comment; missing closing '*/'; last read: '\"buttons\": {} /* "
         "xxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        DeviceBindings table = DeviceBindings::defaults();
        const Status status = readDeviceBindings(
            fixtureFile(std::string("bad/bindings/") + c.fixture), "b.json", table);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.message().rfind(c.message, 0), 0u) << status.message();
        EXPECT_LT(status.message().size(), 200u) << status.message();
        // Where char is signed, a byte above 0x7F would be negative and fail the comparison
        // without the cast. A line break is 0x0A, so this also proves that the message is a single
        // line.
        for (char byte : status.message())
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F)
                << status.message();
        EXPECT_EQ(describe(table), describe(DeviceBindings::defaults()));
    }
}

TEST(DeviceBindings, ABadFileLogsOneLineAndTheDefaultsKeepWorking) {
    TempFolder folder;
    const std::string path = folder.file("bindings.json");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the file is loaded.
    std::ofstream(path) << R"({"buttons": {"Fire1": ["Mouse Lft"]}})";
    Log log;
    log.setEcho(false);

    auto source = std::make_unique<DeviceInput>();
    // Taken before the unique_ptr is moved. The move hands over ownership without relocating the
    // object, so device stays valid as long as input keeps the source.
    DeviceInput& device = *source;
    Input input;
    input.addSource(std::move(source));
    EXPECT_FALSE(device.loadBindingsFile(path, &log));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.contains(path + ": /buttons/Fire1/0: unknown key \"Mouse Lft\"", LogLevel::Error));

    FrameClock clock;
    // The failed load changed no binding, so the built-in left button still fires.
    device.mouseButtonDown(MouseButton::Left, 0.5f, 0.5f);
    input.beginFrame(clock.next(0.1));
    EXPECT_TRUE(input.button("Fire1"));

    // A missing file is refused and logged in the same way; it is not taken for an empty table.
    EXPECT_FALSE(device.loadBindingsFile(folder.file("missing.json"), &log));
    EXPECT_TRUE(log.contains("missing.json: cannot be read", LogLevel::Error));
}

TEST(DeviceBindings, AGoodFileRebindsTheDevice) {
    TempFolder folder;
    const std::string path = folder.file("bindings.json");
    std::ofstream(path) << R"({"buttons": {"Reload": ["T"]},
        "touch": {"buttons": [{"name": "Melee", "at": [0.5, 0.5], "radius": 0.1}]}})";
    auto source = std::make_unique<DeviceInput>();
    DeviceInput& device = *source;
    Input input;
    input.addSource(std::move(source));
    ASSERT_TRUE(device.loadBindingsFile(path));

    FrameClock clock;
    // T, R and W all go down. R stays down when T is released later, so Reload can go off only if
    // R's old binding is gone.
    device.keyDown(KeyCode::T);
    device.keyDown(KeyCode::R);
    device.keyDown(KeyCode::W);
    input.beginFrame(clock.next(0.1));
    EXPECT_TRUE(input.button("Reload"));
    EXPECT_EQ(input.axisRaw("Vertical"), 1) << "the axes were not in the file: still bound";
    device.keyUp(KeyCode::T);
    input.beginFrame(clock.next(0.1));
    EXPECT_FALSE(input.button("Reload")) << "R no longer reloads";

    // The touch buttons are replaced as a list too: the single one in the file is all that is
    // left.
    ASSERT_EQ(device.touch().buttonCount(), 1u);
    device.fingerDown(1, 0.5f, 0.5f);
    input.beginFrame(clock.next(0.1));
    EXPECT_TRUE(input.button("Melee")) << "the touch layout came from the file too";
}

// A bindings file names keys and mouse buttons in the same lists, so no name may mean both. The
// loops run from 0 to Count, so a value added to either enum needs a name that reads back to it.
TEST(DeviceEventNames, EveryKeyAndButtonReadsBackFromItsName) {
    for (std::size_t i = 0; i < std::size_t(KeyCode::Count); ++i) {
        const auto name = keyName(KeyCode(i));
        EXPECT_EQ(keyFromName(name), KeyCode(i)) << name;
        EXPECT_FALSE(mouseButtonFromName(name)) << name;
    }
    for (std::size_t i = 0; i < std::size_t(MouseButton::Count); ++i) {
        const auto name = mouseButtonName(MouseButton(i));
        EXPECT_EQ(mouseButtonFromName(name), MouseButton(i)) << name;
        EXPECT_FALSE(keyFromName(name)) << name;
    }
    EXPECT_FALSE(keyFromName("w")) << "names are case-sensitive";
}

}  // namespace
}  // namespace kestrel
