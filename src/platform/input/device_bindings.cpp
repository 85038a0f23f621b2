/*
 * Turns the JSON text of a bindings file into a DeviceBindings table, laid over the one the caller
 * passes in, and also builds the default table. readDeviceBindings() parses the text, copies the
 * caller's table and hands the copy to readRoot(), which sends each top-level member to its own
 * reader. A reader gets the JSON pointer of its value as `at`, extends it with jsonChild() for the
 * values inside, and returns nothing on success or a Fault. The first fault ends the reading and
 * is passed up unchanged; only a copy read without one replaces the caller's table.
 */
#include "platform/input/device_bindings.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/json_reader.h"

namespace kestrel {

namespace {

using Controls = std::vector<PhysicalControl>;

constexpr PhysicalControl key(KeyCode code) {
    return physicalControl(code);
}

// A fault found while reading: the JSON pointer of the place and what is wrong there.
struct Fault {
    std::string pointer;
    std::string message;
};

// Key names are tried first, so one would win over a mouse button of the same name. Both kinds
// land in one index space, with the mouse buttons numbered after the keys.
std::optional<PhysicalControl> controlFromName(std::string_view name) {
    if (auto code = keyFromName(name)) return physicalControl(*code);
    if (auto button = mouseButtonFromName(name)) return physicalControl(*button);
    return std::nullopt;
}

// Replaces the list, never adds to it. An empty array is accepted and leaves nothing bound. On a
// fault the names before it are already stored: ["W", "Bogus"] fails at index 1 with W in `out`,
// and the table being filled is then dropped as a whole.
std::optional<Fault> readControls(const Json& value, const std::string& at, Controls& out) {
    if (!value.is_array()) return Fault{at, "expected an array of key names"};
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string place = jsonChild(at, i);
        if (!value[i].is_string())
            return Fault{place, "expected a key name, got " + jsonShown(value[i])};
        const auto control = controlFromName(value[i].get<std::string>());
        if (!control) {
            return Fault{place, "unknown key " + jsonShown(value[i]) +
                                    " (keys are named like \"W\", \"Space\", \"Left Shift\", "
                                    "\"Mouse Left\")"};
        }
        out.push_back(*control);
    }
    return std::nullopt;
}

std::optional<Fault> expectObject(const Json& value, const std::string& at) {
    if (value.is_object()) return std::nullopt;
    return Fault{at, "expected an object, got " + jsonShown(value)};
}

std::optional<Fault> readButtons(const Json& value, const std::string& at,
                                 std::vector<DeviceBindings::Button>& out) {
    if (auto fault = expectObject(value, at)) return fault;
    // From here the earlier buttons are gone: a file that names only "Fire1" gives a table with no
    // "Jump", and an empty object clears them all.
    out.clear();
    for (auto it = value.begin(); it != value.end(); ++it) {
        DeviceBindings::Button button{it.key(), {}};
        if (auto fault = readControls(*it, jsonChild(at, it.key()), button.controls)) return fault;
        out.push_back(std::move(button));
    }
    return std::nullopt;
}

std::optional<Fault> readAxes(const Json& value, const std::string& at,
                              std::vector<DeviceBindings::Axis>& out) {
    if (auto fault = expectObject(value, at)) return fault;
    out.clear();
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string place = jsonChild(at, it.key());
        if (auto fault = expectObject(*it, place)) return fault;
        // Both sides start empty, not from the earlier table, so an axis given only "negative" can
        // never read +1.
        DeviceBindings::Axis axis{it.key(), {}, {}};
        for (auto side = it->begin(); side != it->end(); ++side) {
            const std::string sidePlace = jsonChild(place, side.key());
            Controls* into = side.key() == "negative"   ? &axis.negative
                             : side.key() == "positive" ? &axis.positive
                                                        : nullptr;
            if (!into)
                return Fault{sidePlace,
                             "unknown member; an axis has \"negative\" and \"positive\""};
            if (auto fault = readControls(*side, sidePlace, *into)) return fault;
        }
        out.push_back(std::move(axis));
    }
    return std::nullopt;
}

std::optional<Fault> readKeys(const Json& value, const std::string& at,
                              std::vector<DeviceBindings::KeyBinding>& out) {
    if (auto fault = expectObject(value, at)) return fault;
    out.clear();
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string place = jsonChild(at, it.key());
        // Names are matched exactly, so "escape" is a fault. A file that gives only "Space" drops
        // the earlier Escape binding, as the list was cleared above.
        DeviceBindings::KeyBinding binding;
        if (it.key() == "Escape") {
            binding.key = Key::Escape;
        } else if (it.key() == "Space") {
            binding.key = Key::Space;
        } else {
            return Fault{place, "unknown key of the input layer; it has \"Escape\" and \"Space\""};
        }
        if (auto fault = readControls(*it, place, binding.controls)) return fault;
        out.push_back(std::move(binding));
    }
    return std::nullopt;
}

std::optional<Fault> readName(const Json& value, const std::string& at, std::string& out) {
    if (!value.is_string() || value.get<std::string>().empty())
        return Fault{at, "expected a control name, got " + jsonShown(value)};
    out = value.get<std::string>();
    return std::nullopt;
}

// Nothing is cleared here: members are written one by one, so {"mouseScale": 0.2} keeps the touch
// scale and the three names.
std::optional<Fault> readLook(const Json& value, const std::string& at, DeviceBindings& out) {
    if (auto fault = expectObject(value, at)) return fault;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string place = jsonChild(at, it.key());
        // At most one of the two pointers is set, since the names they match do not overlap; with
        // neither set the member is unknown.
        std::string* name = it.key() == "x"       ? &out.lookX
                            : it.key() == "y"     ? &out.lookY
                            : it.key() == "wheel" ? &out.wheel
                                                  : nullptr;
        float* scale = it.key() == "mouseScale"   ? &out.mouseScale
                       : it.key() == "touchScale" ? &out.touchScale
                                                  : nullptr;
        if (name) {
            if (auto fault = readName(*it, place, *name)) return fault;
        } else if (scale) {
            // A double past a float's range would not convert to one.
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
                it->get<double>() > double(std::numeric_limits<float>::max()))
                return Fault{place, "expected a number >= 0, got " + jsonShown(*it)};
            *scale = it->get<float>();
        } else {
            return Fault{place,
                         "unknown member; look has \"x\", \"y\", \"wheel\", \"mouseScale\" "
                         "and \"touchScale\""};
        }
    }
    return std::nullopt;
}

// An interval of accepted numbers, shown in interval notation: "[0, 1)".
struct Range {
    float least, most;
    bool leastIncluded, mostIncluded;
};
constexpr Range kUnit{0, 1, true, true};       // positions
constexpr Range kSize{0, 1, false, true};      // radii, zones: nothing is not a size
constexpr Range kFraction{0, 1, true, false};  // a dead zone: all of it would never move

// On a fault `out` keeps its value.
std::optional<Fault> readNumber(const Json& value, const std::string& at, Range range, float& out) {
    if (value.is_number() && std::isfinite(value.get<double>())) {
        const double number = value.get<double>();
        const bool aboveLeast = range.leastIncluded ? number >= range.least : number > range.least;
        const bool belowMost = range.mostIncluded ? number <= range.most : number < range.most;
        if (aboveLeast && belowMost) {
            out = float(number);
            return std::nullopt;
        }
    }
    // The interval is built from the range itself, so the message always agrees with the test:
    // kSize gives "(0, 1]" and kFraction "[0, 1)".
    char interval[64];
    std::snprintf(interval, sizeof interval, "%c%g, %g%c", range.leastIncluded ? '[' : '(',
                  double(range.least), double(range.most), range.mostIncluded ? ']' : ')');
    return Fault{at, std::string("expected a number in ") + interval + ", got " + jsonShown(value)};
}

// Writes single members over the layout, so those left out keep their values. Each branch leaves
// its result in `fault`, which is tested once at the end of the loop body.
std::optional<Fault> readStick(const Json& value, const std::string& at, TouchLayout& out) {
    if (auto fault = expectObject(value, at)) return fault;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string place = jsonChild(at, it.key());
        std::optional<Fault> fault;
        if (it.key() == "x") {
            fault = readName(*it, place, out.stickX);
        } else if (it.key() == "y") {
            fault = readName(*it, place, out.stickY);
        } else if (it.key() == "radius") {
            fault = readNumber(*it, place, kSize, out.stickRadius);
        } else if (it.key() == "deadZone") {
            fault = readNumber(*it, place, kFraction, out.stickDeadZone);
        } else if (it.key() == "zoneRight") {
            // One number sets two areas, each given as a corner and a size: 0.4 makes the stick
            // area 0.4 wide from x 0 and the look area 1 - 0.4 = 0.6 wide from x 0.4, so the two
            // meet in one line. After a failed read they are set from this 0.5, but the fault then
            // discards the table.
            float right = 0.5f;
            fault = readNumber(*it, place, kSize, right);
            out.stickArea = {{0, 0}, {right, 1}};
            out.lookArea = {{right, 0}, {1 - right, 1}};
        } else {
            fault = Fault{place,
                          "unknown member; the stick has \"x\", \"y\", \"radius\", "
                          "\"deadZone\" and \"zoneRight\""};
        }
        if (fault) return fault;
    }
    return std::nullopt;
}

std::optional<Fault> readTouchButton(const Json& value, const std::string& at,
                                     TouchLayout::ButtonPlace& out) {
    if (auto fault = expectObject(value, at)) return fault;
    // Unlike the stick, a button has no earlier values to fall back on, as readTouch() passes in a
    // blank one, so all three members are required. They are looked for in this order before any
    // is read: an empty object is reported as missing "name".
    for (const char* member : {"name", "at", "radius"}) {
        if (!value.contains(member))
            return Fault{at, std::string("missing \"") + member +
                                 "\"; a button has \"name\", "
                                 "\"at\" and \"radius\""};
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string place = jsonChild(at, it.key());
        std::optional<Fault> fault;
        if (it.key() == "name") {
            fault = readName(*it, place, out.name);
        } else if (it.key() == "radius") {
            fault = readNumber(*it, place, kSize, out.radius);
        } else if (it.key() == "at") {
            // The length is checked before the two elements are indexed. Each element has its own
            // pointer, so a y of 1.5 in the first button is reported at /touch/buttons/0/at/1.
            if (!it->is_array() || it->size() != 2) {
                fault = Fault{place, "expected [x, y] within the safe area, got " + jsonShown(*it)};
            } else {
                fault = readNumber((*it)[0], jsonChild(place, 0), kUnit, out.position.x);
                if (!fault)
                    fault = readNumber((*it)[1], jsonChild(place, 1), kUnit, out.position.y);
            }
        } else {
            fault = Fault{place, "unknown member; a button has \"name\", \"at\" and \"radius\""};
        }
        if (fault) return fault;
    }
    return std::nullopt;
}

std::optional<Fault> readTouch(const Json& value, const std::string& at, TouchLayout& out) {
    if (auto fault = expectObject(value, at)) return fault;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string place = jsonChild(at, it.key());
        if (it.key() == "stick") {
            if (auto fault = readStick(*it, place, out)) return fault;
        } else if (it.key() == "buttons") {
            if (!it->is_array()) return Fault{place, "expected an array of buttons"};
            // Drops the earlier buttons and makes one blank slot per entry, so that entry i fills
            // slot i. An empty array leaves no on-screen buttons.
            out.buttons.assign(it->size(), {});
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (auto fault = readTouchButton((*it)[i], jsonChild(place, i), out.buttons[i]))
                    return fault;
            }
        } else {
            return Fault{place, "unknown member; touch has \"stick\" and \"buttons\""};
        }
    }
    return std::nullopt;
}

// An empty object is valid and changes nothing, since only members present are read. A misspelt
// member such as "button" is a fault and is not skipped.
std::optional<Fault> readRoot(const Json& root, DeviceBindings& out) {
    if (auto fault = expectObject(root, "")) return fault;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string place = jsonChild("", it.key());
        std::optional<Fault> fault;
        if (it.key() == "buttons") {
            fault = readButtons(*it, place, out.buttons);
        } else if (it.key() == "axes") {
            fault = readAxes(*it, place, out.axes);
        } else if (it.key() == "keys") {
            fault = readKeys(*it, place, out.keys);
        } else if (it.key() == "look") {
            // Takes the whole table because the look fields sit directly in DeviceBindings, not in
            // a struct of their own.
            fault = readLook(*it, place, out);
        } else if (it.key() == "touch") {
            fault = readTouch(*it, place, out.touch);
        } else {
            fault = Fault{place,
                          "unknown member; a bindings file has \"buttons\", \"axes\", "
                          "\"keys\", \"look\" and \"touch\""};
        }
        if (fault) return fault;
    }
    return std::nullopt;
}

}  // namespace

// Fills only the three lists. The look names, scales and touch layout come from the member
// initialisers in the header, so a plain DeviceBindings has those but no buttons, axes or keys.
DeviceBindings DeviceBindings::defaults() {
    DeviceBindings table;
    table.buttons = {
        {"Fire1", {physicalControl(MouseButton::Left)}},
        {"Aim", {physicalControl(MouseButton::Right)}},
        {"Reload", {key(KeyCode::R)}},
        {"ThrowGrenade", {key(KeyCode::G)}},
        {"Melee", {key(KeyCode::V)}},
        {"Crouch", {key(KeyCode::C)}},
        {"Jump", {key(KeyCode::Space)}},
        {"Fire2", {key(KeyCode::LeftShift), key(KeyCode::RightShift)}},
        {"CycleWeapons", {key(KeyCode::E)}},
        // The panels' controls: Escape pauses and resumes, Enter takes a panel's main button.
        {"Pause", {key(KeyCode::Escape)}},
        {"Submit", {key(KeyCode::Enter)}},
    };
    // Each entry is name, negative side, positive side: A or Left gives -1 on "Horizontal", D or
    // Right gives +1, and one held on each side gives 0.
    table.axes = {
        {"Horizontal",
         {key(KeyCode::A), key(KeyCode::Left)},
         {key(KeyCode::D), key(KeyCode::Right)}},
        {"Vertical", {key(KeyCode::S), key(KeyCode::Down)}, {key(KeyCode::W), key(KeyCode::Up)}},
        // The weapon selector steps back on a negative "CycleWeapons" axis and toggles forward
        // on the button of the same name.
        {"CycleWeapons", {key(KeyCode::Q)}, {}},
    };
    // Escape and Space are also bound above, as "Pause" and "Jump", so one press feeds both the
    // button and the input layer's key.
    table.keys = {
        {Key::Escape, {key(KeyCode::Escape)}},
        {Key::Space, {key(KeyCode::Space)}},
    };
    return table;
}

// `into` is input as well as output: whatever the file leaves out comes from it. Pass a table from
// defaults() to change the built-in one; reading a second file over the first result layers the
// two.
Status readDeviceBindings(std::string_view jsonText, std::string_view fileName,
                          DeviceBindings& into) {
    const std::string file(fileName);
    Json root;
    // Keys, names and the parser's quote of a bad token may hold any byte of the file: the line
    // is escaped whole so that it stays one line.
    if (std::optional<JsonFault> fault = readJson(jsonText, root, /*comments=*/true))
        return Status::failure(
            FailureKind::NotJson, {file, fault->line, fault->column, {}},
            "not valid JSON: parse error at " + fault->place() + ": " + fault->message);
    // The readers clear and fill lists as they go, so they work on a copy. Given `into` itself, a
    // file with good "buttons" and a bad "touch" could leave it half changed.
    DeviceBindings read = into;
    if (auto fault = readRoot(root, read)) return jsonFailure(file, fault->pointer, fault->message);
    into = std::move(read);
    return Status::success();
}

// The path doubles as the file name shown in messages. A file that cannot be read returns before
// any parsing, with `into` untouched.
Status readDeviceBindingsFile(const std::string& path, DeviceBindings& into) {
    std::string text;
    if (!readTextFile(path, text)) return unreadable(path, "cannot be read");
    return readDeviceBindings(text, path, into);
}

}  // namespace kestrel
