/*
 * Turns a clip's JSON text into a shared clip and maps wrap modes to and from their names. load
 * reads the file and hands its text to parse, which checks the length, then the wrap mode, and
 * stops at the first fault with a null result and the reason in status. Clips are handed out as
 * pointers to const, so one object can serve many holders. FieldTraits lets a scene field name a
 * clip and gets it through AnimationWorld, whose cache sits in front of load.
 */
#include "platform/animation/animation_clip.h"

#include <cmath>

#include "platform/animation/animation_world.h"
#include "platform/core/engine.h"
#include "platform/core/json_reader.h"

namespace kestrel {

namespace {
// Read in both directions: wrapModeName goes from value to name, parse from name to value. A mode
// added here also needs its name in the error text that parse spells out by hand.
constexpr std::pair<WrapMode, const char*> kWrapModes[] = {
    {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"},
    {WrapMode::ClampForever, "ClampForever"}};
}  // namespace

const char* wrapModeName(WrapMode mode) {
    for (auto [value, name] : kWrapModes)
        if (value == mode) return name;
    return "Once";
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), length_(length), wrapMode_(wrapMode) {}

std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& path, std::string name,
                                                         Status& status) {
    std::string text;
    if (!readTextFile(path, text)) {
        status = unreadable(path, "cannot read file");
        return nullptr;
    }
    return parse(text, path, std::move(name), status);
}

std::shared_ptr<const AnimationClip> AnimationClip::parse(std::string_view text,
                                                          const std::string& label,
                                                          std::string name, Status& status) {
    auto fail = [&](const std::string& why) {
        status = Status::failure(FailureKind::Malformed, {label, 0, 0, {}}, why);
        return nullptr;
    };
    Json json;
    if (Status parsed = parseJsonText(text, label, json); !parsed) {
        status = std::move(parsed);
        return nullptr;
    }
    if (!json.is_object()) return fail("top level: expected an object with \"length\"");
    auto length = json.find("length");
    if (length == json.end() || !length->is_number())
        return fail("/length: expected a number of seconds");
    // Judged as the float the clip keeps: a length too small for a float would be a clip of
    // length 0, which no player can time.
    const float seconds = float(length->get<double>());
    // The limits apply after rounding to float: 3600 passes, and so does 3600.0001, whose nearest
    // float is 3600, while 1e-50 has become 0 and is refused.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kMaxLength)
        return fail("/length: " + jsonShown(*length) + " is not within 0 < length <= 3600");
    WrapMode mode = WrapMode::Once;
    // A missing key means Once, but a key that is present must match a table name exactly, case
    // included: "loop", 1 and null are each an error rather than the default.
    if (auto wrap = json.find("wrapMode"); wrap != json.end()) {
        bool known = false;
        if (wrap->is_string())
            for (auto [value, modeName] : kWrapModes)
                if (wrap->get<std::string>() == modeName) mode = value, known = true;
        if (!known)
            return fail("/wrapMode: " + jsonShown(*wrap) +
                        " is not one of \"Once\", \"Loop\", \"PingPong\", \"ClampForever\"");
    }
    status = Status::success();
    return std::make_shared<AnimationClip>(std::move(name), seconds, mode);
}

const FieldType* FieldTraits<AnimationClipRef>::type() {
    static const FieldType t{
        .kind = FieldKind::Asset,
        .typeName = "animation clip",
        .loadAsset = [](void* member, const std::string& name, Engine& engine) -> Status {
            Status status = Status::success();
            AnimationClipRef clip = engine.subsystem<AnimationWorld>().clip(name, status);
            // Success is judged by the pointer, since a clip found in the cache comes back without
            // status being touched. The member is written only after this test, so a failed load
            // leaves it as it was.
            if (!clip) return status;
            *static_cast<AnimationClipRef*>(member) = std::move(clip);
            return Status::success();
        },
        // A clip that can't be read leaves the field empty: the character stands still rather
        // than the whole scene being refused.
        .missingAssetIsEmpty = true};
    return &t;
}

}  // namespace kestrel
