// Reading timeline files into a ScriptedInput. The format is described in scripted_input.h.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"

namespace kestrel {

namespace {

// These lists both decide which members are looked for and supply the wording of the messages, in
// this order.
constexpr std::array kTriggers = {"frame", "time"};
constexpr std::array kActions = {"press", "hold", "key", "axis", "motion", "touch"};
constexpr std::array kSpans = {"frames", "for"};
// Must contain each name of the three lists above plus "value". readEvent() refuses a member that
// isn't here before the trigger, action and span readers get to see it.
constexpr std::array kEventMembers = {"frame", "time",   "press", "hold",   "key", "axis",
                                      "value", "motion", "touch", "frames", "for"};

// A fault found while reading: the JSON pointer of the place and what is wrong there.
struct Fault {
    std::string pointer;  // for a syntax error, the line and column as the parser words them
    std::string message;
    bool syntax = false;  // the text is not JSON: line and column below
    size_t line = 0, column = 0;
};

// Joins the names for a message: two give "frame" or "time", and longer lists put commas between
// the names before the final "or".
template <std::size_t N>
std::string quotedList(const std::array<const char*, N>& names) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += std::string("\"") + names[i] + "\"";
    }
    return out;
}

// At most one of `names` may appear in the event; `found` is the one present, or nullptr.
template <std::size_t N>
std::optional<Fault> oneOf(const Json& event, const std::string& at,
                           const std::array<const char*, N>& names, const char*& found) {
    // Cleared first so that the caller can tell an absent member by nullptr. When set, it points
    // at a literal in one of the constant lists, so it outlives this call.
    found = nullptr;
    for (const char* name : names) {
        if (!event.contains(name)) continue;
        if (found) {
            return Fault{at, std::string("has both \"") + found + "\" and \"" + name +
                                 "\"; give only one of " + quotedList(names)};
        }
        found = name;
    }
    return std::nullopt;
}

// Reads a whole number of at least `least` that fits a long. A number held as floating point, such
// as 2.5, passes neither test below and gives nullopt, as does a string.
std::optional<long> readCount(const Json& value, long least) {
    // This test has to come first, because is_number_integer() is also true for unsigned values.
    // One above the signed 64-bit range would otherwise turn negative in the conversion.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // The upper bound matters where long has 32 bits: there 3000000000 is refused rather than
        // wrapped.
        if (n > std::uint64_t(std::numeric_limits<long>::max())) return std::nullopt;
        if (long(n) < least) return std::nullopt;
        return long(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        // The callers pass 0 or 1 as the least value, so a negative integer stops here.
        if (n < least) return std::nullopt;
        return long(n);
    }
    return std::nullopt;
}

// Numbers too large for a double never get here (the parser refuses them), but the file form
// has no infinity either way.
bool isSeconds(const Json& value) {
    // The type is tested first because get<double>() throws on a value that isn't a number.
    return value.is_number() && std::isfinite(value.get<double>());
}

// What an event does, as read from its action member and "value".
struct ActionRead {
    // Views a literal from the constant list, not the JSON text, so it stays valid after
    // readAction() returns.
    std::string_view kind;  // one of kActions
    // For a key event this holds the key's name while it is matched; the event itself is built
    // from `key`.
    std::string name;
    Key key = Key::Escape;
    float value = 0;
    float x = 0, y = 0;  // a touch's place
};

// A touch's place: [x, y], two finite numbers (screen pixels).
std::optional<Fault> readTouch(const Json& place, const std::string& at, ActionRead& action) {
    // Measured against float, which is how the place is stored: 1e39 is a valid double but is
    // refused here, since converting it to float would be out of range.
    const auto finite = [](const Json& n) {
        return n.is_number() &&
               std::abs(n.get<double>()) <= double(std::numeric_limits<float>::max());
    };
    // The order of the tests matters: the array and size checks protect the two index accesses
    // after them.
    if (!place.is_array() || place.size() != 2 || !finite(place[0]) || !finite(place[1]))
        return Fault{jsonChild(at, "touch"),
                     "expected [x, y] in screen pixels, got " + jsonShown(place)};
    action.x = place[0].get<float>();
    action.y = place[1].get<float>();
    return std::nullopt;
}

// Sets `when` only on success. The checks here mirror the asserts in At::frame() and At::time(),
// so bad file content becomes a message and doesn't reach an assert.
std::optional<Fault> readTrigger(const Json& event, const std::string& at,
                                 ScriptedInput::At& when) {
    const char* trigger = nullptr;
    if (auto fault = oneOf(event, at, kTriggers, trigger)) return fault;
    if (!trigger) return Fault{at, "needs a trigger: " + quotedList(kTriggers)};
    const Json& value = event[trigger];
    if (std::string_view(trigger) == "frame") {
        const auto frame = readCount(value, 0);
        if (!frame) {
            return Fault{jsonChild(at, "frame"),
                         "expected an integer >= 0, got " + jsonShown(value)};
        }
        when = ScriptedInput::At::frame(*frame);
        return std::nullopt;
    }
    if (!isSeconds(value) || value.get<double>() < 0) {
        return Fault{jsonChild(at, "time"), "expected seconds >= 0, got " + jsonShown(value)};
    }
    when = ScriptedInput::At::time(value.get<double>());
    return std::nullopt;
}

// Finds the single action member and reads its target, then "value" if the action takes one. A
// fault can leave `action` partly filled, so it is usable only when nullopt comes back.
std::optional<Fault> readAction(const Json& event, const std::string& at, ActionRead& action) {
    const char* kind = nullptr;
    if (auto fault = oneOf(event, at, kActions, kind)) return fault;
    if (!kind) return Fault{at, "needs an action: " + quotedList(kActions)};
    action.kind = kind;
    const Json& target = event[kind];
    // Touch branches off before the name check because its target is an array, not a string. It
    // therefore needs its own refusal of a stray "value".
    if (action.kind == "touch") {
        if (event.contains("value"))
            return Fault{jsonChild(at, "value"),
                         "only \"axis\" and \"motion\" events take a value"};
        return readTouch(target, at, action);
    }
    // The string test must come first, as get_ref() throws when the value is of another type.
    if (!target.is_string() || target.get_ref<const std::string&>().empty()) {
        return Fault{jsonChild(at, kind), "expected a non-empty name, got " + jsonShown(target)};
    }
    action.name = target.get<std::string>();
    if (action.kind == "key") {
        if (action.name == "Escape") {
            action.key = Key::Escape;
        } else if (action.name == "Space") {
            action.key = Key::Space;
        } else {
            return Fault{jsonChild(at, "key"),
                         "unknown key \"" + action.name + "\"; expected \"Escape\" or \"Space\""};
        }
    }

    const bool takesValue = action.kind == "axis" || action.kind == "motion";
    if (!takesValue) {
        if (event.contains("value")) {
            return Fault{jsonChild(at, "value"),
                         "only \"axis\" and \"motion\" events take a value"};
        }
        return std::nullopt;
    }
    // Has to precede the lookup below: indexing a const JSON object with an absent key is
    // undefined, not a null result.
    if (!event.contains("value")) {
        return Fault{at, "an \"" + std::string(kind) + "\" event needs a \"value\""};
    }
    const Json& value = event["value"];
    // Checked against float, the type it is kept in: 1e300 is a fine double but no motion.
    const double number = value.is_number() ? value.get<double>() : 0.0;
    const bool isAxis = action.kind == "axis";
    // A value that isn't a number was replaced by 0 above, which lies in both ranges, so the type
    // has to be tested again here. With that, "value": "fast" is refused, and so is 1.5 for an
    // axis, while a motion may have 1.5.
    const bool fits = value.is_number() &&
                      std::abs(number) <= double(std::numeric_limits<float>::max()) &&
                      (!isAxis || (number >= -1 && number <= 1));
    if (!fits) {
        return Fault{jsonChild(at, "value"), std::string(isAxis ? "expected a number in -1..1"
                                                                : "expected a finite number") +
                                                 ", got " + jsonShown(value)};
    }
    action.value = float(number);
    return std::nullopt;
}

// Runs after readAction() because the rules depend on the kind: a press may not give a span, a
// hold must, and the others fall back to one frame.
std::optional<Fault> readSpan(const Json& event, const std::string& at, std::string_view kind,
                              ScriptedInput::For& span) {
    const char* spanName = nullptr;
    if (auto fault = oneOf(event, at, kSpans, spanName)) return fault;
    if (spanName && kind == "press") {
        return Fault{jsonChild(at, spanName),
                     "a press lasts one frame; use \"hold\" to hold a button longer"};
    }
    if (!spanName) {
        if (kind == "hold") return Fault{at, "a hold needs a span: \"frames\" or \"for\""};
        // A press also ends up here, which is what lets readEvent() treat it as a hold of one
        // frame.
        span = ScriptedInput::For::frames(1);
        return std::nullopt;
    }
    const Json& value = event[spanName];
    if (std::string_view(spanName) == "frames") {
        const auto count = readCount(value, 1);
        if (!count) {
            return Fault{jsonChild(at, "frames"),
                         "expected an integer >= 1, got " + jsonShown(value)};
        }
        span = ScriptedInput::For::frames(*count);
        return std::nullopt;
    }
    // Zero is refused here although it is a valid trigger time, matching the assert in
    // For::seconds().
    if (!isSeconds(value) || !(value.get<double>() > 0)) {
        return Fault{jsonChild(at, "for"), "expected seconds > 0, got " + jsonShown(value)};
    }
    span = ScriptedInput::For::seconds(value.get<double>());
    return std::nullopt;
}

// Reads one event into `into`; on a fault adds nothing.
std::optional<Fault> readEvent(const Json& event, const std::string& at, ScriptedInput& into) {
    // The steps below look members up by name, so a bare number or string in the array ends here
    // with its text shown.
    if (!event.is_object()) return Fault{at, "expected an event object, got " + jsonShown(event)};
    // Unknown members first: a misspelt "frame" should be named as such, not as a missing trigger.
    for (const auto& item : event.items()) {
        // A named reference rather than a structured binding: clang 14 can't capture those.
        const std::string& member = item.key();
        // `member` is a std::string, so this compares the text and not the addresses of the
        // literals.
        const auto known = [&](const char* name) { return member == name; };
        if (std::none_of(kEventMembers.begin(), kEventMembers.end(), known)) {
            return Fault{jsonChild(at, member),
                         "unknown member; expected one of " + quotedList(kEventMembers)};
        }
    }
    ScriptedInput::At when;
    ActionRead action;
    ScriptedInput::For span;
    // The readers run in this order and the first fault wins: an event with no trigger and a bad
    // "value" is reported for its trigger. Nothing is added to `into` until the three have
    // succeeded.
    if (auto fault = readTrigger(event, at, when)) return fault;
    if (auto fault = readAction(event, at, action)) return fault;
    if (auto fault = readSpan(event, at, action.kind, span)) return fault;

    // Both kinds share one call because readSpan() has already set a press to one frame.
    if (action.kind == "press" || action.kind == "hold") {
        into.hold(when, span, std::move(action.name));
    } else if (action.kind == "key") {
        into.key(when, action.key, span);
    } else if (action.kind == "axis") {
        into.axis(when, std::move(action.name), action.value, span);
    } else if (action.kind == "touch") {
        into.touch(when, action.x, action.y, span);
    } else {
        // Motion is what remains of the action list. A new action added to that list needs its own
        // branch above, or it would be played as a motion.
        into.motion(when, std::move(action.name), action.value, span);
    }
    return std::nullopt;
}

// Stops at the first fault, but events read before it are already in `into`. The caller therefore
// has to pass a source it can throw away.
std::optional<Fault> readTimeline(std::string_view text, ScriptedInput& into) {
    Json root;
    // Syntax errors have no JSON pointer; the place is the line and column of the fault.
    if (std::optional<JsonFault> fault = readJson(text, root, /*comments=*/true))
        return Fault{fault->place(), "invalid JSON: " + fault->message, true, fault->line,
                     fault->column};

    if (!root.is_object()) {
        return Fault{"/", "expected an object with an \"events\" array, got " + jsonShown(root)};
    }
    // Unknown members are looked for before the missing array is reported, so a misspelt "event"
    // is named as such.
    for (const auto& item : root.items()) {
        if (item.key() != "events") {
            return Fault{jsonChild("", item.key()),
                         "unknown member; a timeline has only \"events\""};
        }
    }
    if (!root.contains("events")) return Fault{"/", "missing \"events\", the array of events"};
    const Json& events = root["events"];
    if (!events.is_array()) {
        return Fault{"/events", "expected an array of events, got " + jsonShown(events)};
    }
    // The index goes into the pointer from 0, so a fault in the fourth event starts with
    // /events/3. An empty array is valid and adds nothing.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (auto fault = readEvent(events[i], "/events/" + std::to_string(i), into)) return fault;
    }
    return std::nullopt;
}

}  // namespace

// Either the whole text is added or none of it. May be called several times, also between polls;
// later timelines join the events still waiting.
Status ScriptedInput::addTimeline(std::string_view jsonText, std::string_view fileName, Log* log) {
    // Read into a scratch source first so that a fault halfway leaves this one untouched.
    ScriptedInput staging;
    if (auto fault = readTimeline(jsonText, staging)) {
        FailurePlace place{std::string(fileName), fault->line, fault->column, {}};
        // For a syntax error the pointer field holds a worded line and column, which goes into the
        // message instead of the JSON path. For other faults line and column stay 0.
        if (!fault->syntax && !fault->pointer.empty()) place.jsonPath = fault->pointer;
        Status result = fault->syntax ? Status::failure(FailureKind::NotJson, std::move(place),
                                                        fault->pointer + ": " + fault->message)
                                      : Status::failure(FailureKind::Malformed, std::move(place),
                                                        fault->message);
        if (log) log->error(result.message());
        return result;
    }
    // Appended in file order; the stable sort at the next poll keeps that order among events of
    // the same trigger.
    for (auto& event : staging.byFrame_) {
        add(std::move(event));
    }
    // The scratch source was never polled, so its cursors are 0 and both lists hold pending events
    // in full. File order is kept within each list, not between frame and time events.
    for (auto& event : staging.byTime_) {
        add(std::move(event));
    }
    return Status::success();
}

// The path serves twice, to open the file and to name it in messages.
Status ScriptedInput::addTimelineFile(const std::string& path, Log* log) {
    // Binary mode hands the parser the file's bytes without line-end translation on platforms that
    // do it.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Status result =
            Status::failure(errno == ENOENT ? FailureKind::Missing : FailureKind::Unreadable,
                            {path, 0, 0, {}}, std::string("cannot open: ") + std::strerror(errno));
        if (log) log->error(result.message());
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        Status result = unreadable(path, std::string("cannot read: ") + std::strerror(errno));
        if (log) log->error(result.message());
        return result;
    }
    // Faults in the text are logged inside this call, so they are not logged again here; the
    // branches above log their own failures. An empty file arrives as an empty string and is left
    // to the parser.
    return addTimeline(text.str(), path, log);
}

}  // namespace kestrel
