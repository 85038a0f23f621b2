/*
 * Gathers the state of an engine into one JSON value and writes it to a file. writeDump has dumpOf
 * build the whole picture first; dumpOf asks the log, the subsystems, the scene's objects, the
 * profile and the game's runState hook. Subsystems and components describe themselves through a
 * JsonStateWriter, which fills a JSON object that its creator owns. The text they give passes
 * through escapedUtf8 and their numbers through jsonNumber, so strings stay valid UTF-8 and floats
 * stay short.
 */
#include "platform/app/dump.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/app/runner.h"
#include "platform/audio/headless_audio.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"
#include "platform/profile/profile_store.h"
#include "platform/render/render_settings.h"

namespace kestrel {
namespace {

using Json = nlohmann::json;

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it doesn't start with one
// (a stray continuation byte, a cut-off sequence, an overlong form, a surrogate, past U+10FFFF).
size_t validSequenceLength(std::string_view text) {
    // Plain char may be signed, and a byte such as 0xe2 would then compare as negative. `text`
    // must not be empty, since byte 0 is read straight away; escapedUtf8 calls this only while
    // text is left.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // overlong
        if (lead == 0xed) high = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;   // overlong
        if (lead == 0xf4) high = 0x8f;  // past U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first so that byte(1) is not read past the end. The bytes e2 82 ac give
    // 3: e2 sets the length, and 82 and ac lie in 80 to bf. The bytes e0 80 80 give 0, because e0
    // raises the low limit to a0.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

Json jsonText(std::string_view text) {
    return escapedUtf8(text);
}

// Values the components give as floats read back as the float they were (0.7, not
// 0.699999988079071); plain doubles are kept as they are.
Json jsonNumber(double value) {
    const float narrow = static_cast<float>(value);
    // A double that isn't exactly a float, such as 0.7 itself, leaves here; so does NaN, which
    // differs even from itself.
    if (static_cast<double>(narrow) != value) return value;
    char buffer[32];
    // Without a precision, to_chars writes the shortest digits that still give the same float:
    // 0.699999988079071 becomes "0.7", which is then read back as a double.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, narrow);
    double shortest = value;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

class JsonStateWriter final : public StateWriter {
public:
    explicit JsonStateWriter(Json& out) : out_(out) {}

    void text(std::string_view key, std::string_view value) override { at(key) = jsonText(value); }
    void number(std::string_view key, double value) override { at(key) = jsonNumber(value); }
    void flag(std::string_view key, bool value) override { at(key) = value; }
    void texts(std::string_view key, const std::vector<std::string>& values) override {
        Json& list = at(key) = Json::array();
        for (const std::string& value : values)
            list.push_back(jsonText(value));
    }
    void numbers(std::string_view key, const std::vector<double>& values) override {
        Json& list = at(key) = Json::array();
        for (double value : values)
            list.push_back(jsonNumber(value));
    }
    StateWriter& item(std::string_view key) override {
        // The first call for a key finds null and makes it an array; later calls append. push_back
        // may move the earlier elements, and the assignment to child_ destroys the previous
        // writer, so one item must be finished before the next is asked for on the same writer.
        Json& list = at(key);
        if (!list.is_array()) list = Json::array();
        list.push_back(Json::object());
        child_ = std::make_unique<JsonStateWriter>(list.back());
        return *child_;
    }

private:
    Json& at(std::string_view key) { return out_[escapedUtf8(key)]; }

    Json& out_;
    std::unique_ptr<JsonStateWriter> child_;  // the last item's writer
};

// The plays the headless audio's record let go of to stay within its size; a device backend
// keeps no record.
size_t droppedAudioPlays(const Engine& engine) {
    const auto* headless = engine.findSubsystem<HeadlessAudio>();
    return headless ? headless->history().dropped() : 0;
}

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    // Puts each ancestor in front on the way to the root: Gun under Arm under Player goes from
    // "Gun" to "Arm/Gun" to "Player/Arm/Gun". Siblings with equal names share a path.
    for (const Transform* node = object.transform().parent(); node; node = node->parent())
        path = node->gameObject().name() + "/" + path;
    return path;
}

Json vectorOf(Vector3 v) {
    return Json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)});
}

Json objectOf(const GameObject& object) {
    Json components = Json::array();
    for (const auto& component : object.components()) {
        Json state = {{"type", jsonText(component->classInfo().name)}};
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            state["enabled"] = behaviour->enabled();
        // The writer refers to `state`, so the move into the list has to wait until describeState
        // is done.
        JsonStateWriter writer(state);
        component->describeState(writer);
        components.push_back(std::move(state));
    }
    return {{"path", jsonText(pathOf(object))},
            {"tag", jsonText(object.tag())},
            {"layer", object.layer()},
            {"activeSelf", object.activeSelf()},
            {"activeInHierarchy", object.activeInHierarchy()},
            {"position", vectorOf(object.transform().position())},
            {"rotation", vectorOf(object.transform().eulerAngles())},
            {"components", std::move(components)}};
}

Json profileOf(ProfileStore& store) {
    Json profile = Json::array();
    for (const ProfileEntry& entry : store.entries()) {
        Json item{{"key", jsonText(entry.key)}};
        switch (entry.type) {
            case ProfileValueType::Int:
                item["type"] = "int", item["value"] = entry.intValue;
                break;
            case ProfileValueType::Float:
                item["type"] = "float", item["value"] = jsonNumber(entry.floatValue);
                break;
            case ProfileValueType::String:
                item["type"] = "string", item["value"] = jsonText(entry.stringValue);
                break;
        }
        profile.push_back(std::move(item));
    }
    return profile;
}

Json runStateOf(const GameHooks& game) {
    Json state = Json::object();
    // The hook is optional; without it the dump holds an empty object.
    if (!game.runState) return state;
    for (const RunValue& value : game.runState()) {
        Json& slot = state[escapedUtf8(value.name)];
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // decltype(v) is a const reference; decay_t strips that, or neither comparison
                // would ever match.
                if constexpr (std::is_same_v<V, std::string>)
                    slot = jsonText(v);
                else if constexpr (std::is_same_v<V, float>)
                    slot = jsonNumber(v);
                else
                    slot = v;
            },
            value.value);
    }
    return state;
}

Json dumpOf(Engine& engine, const GameHooks& game) {
    // The log is copied first, so lines written while the parts describe themselves below are not
    // in it.
    Json log = Json::array();
    for (const LogLine& line : engine.log().lines())
        log.push_back({{"level", logLevelName(line.level)}, {"text", jsonText(line.text)}});

    // Each subsystem's state under its name. The scene-wide settings a player always sees (the
    // fog, the listener's volume) are shown even when nothing in the run touched them.
    (void)engine.subsystem<RenderSettings>();
    (void)engine.subsystem<AudioSystem>();
    Json subsystems = Json::object();
    const auto describe = [&](std::string_view name, const auto& part) {
        Json& state = subsystems[escapedUtf8(name)] = Json::object();
        JsonStateWriter writer(state);
        part.describeState(writer);
    };
    engine.forEachSubsystem(
        [&](const Subsystem& subsystem) { describe(subsystem.name(), subsystem); });

    Json objects = Json::array();
    engine.forEachObject([&](GameObject& object) { objects.push_back(objectOf(object)); }, true);

    // There must be an active scene when a dump is taken, as its name and build index are read
    // below.
    Scene* scene = engine.activeScene();
    return {
        {"frames", engine.time().frameCount()},
        {"gameTime", engine.time().timeAsDouble()},
        {"scene", {{"name", jsonText(scene->name())}, {"buildIndex", scene->buildIndex()}}},
        {"profile", profileOf(engine.profile())},
        {"runState", runStateOf(game)},
        {"log", std::move(log)},
        {"dropped",
         {{"logLines", engine.log().droppedLines()}, {"audioPlays", droppedAudioPlays(engine)}}},
        {"subsystems", std::move(subsystems)},
        {"objects", std::move(objects)}};
}

}  // namespace

// After a bad byte the scan tries again at the very next one. The bytes e2 82 41 become \xe2\x82A:
// 41 breaks the sequence, so e2 and then 82 are escaped one by one, and 41 is kept as A.
// Backslashes already in the text stay as they are.
std::string escapedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (const size_t length = validSequenceLength(text)) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        static const char digits[] = "0123456789abcdef";
        const auto bad = static_cast<unsigned char>(text.front());
        out += "\\x";
        out += digits[bad >> 4];
        out += digits[bad & 0xf];
        text.remove_prefix(1);
    }
    return out;
}

bool writeDump(const std::string& path, Engine& engine, const GameHooks& game) {
    // Built before the file is opened, so if this throws, an earlier dump at that path is left as
    // it was.
    const Json dump = dumpOf(engine, game);
    std::ofstream file(path);
    // Every string went through escapedUtf8; replacing is only the net under a missed one, so
    // that a dump never aborts the run's end.
    file << dump.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    // False also when the open failed, as output to a failed stream does nothing.
    return bool(file);
}

}  // namespace kestrel
