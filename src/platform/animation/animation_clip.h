#pragma once
// An animation clip: a name, a length in seconds and what happens at its end. Poses are the
// renderer's business; the clip player only needs to know how long a clip runs and how it wraps,
// which is what the game's timing (a reload that lasts as long as its clip) depends on.
//
// Clips are small data files, content/animations/NAME.json:
//     { "length": 0.8, "wrapMode": "Loop" }
// wrapMode is one of "Once" (the default: stops and rewinds at its end), "Loop", "PingPong" and
// "ClampForever" (holds its last pose and keeps playing). The clip's name is the file's own name
// without folders ("soldier/Run" is played as "Run").

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/reflection.h"
#include "platform/core/status.h"

namespace kestrel {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// "Once", "Loop", ...; null-terminated names for error lines and the dump.
const char* wrapModeName(WrapMode mode);

class AnimationClip {
public:
    // [Limits: 0 < length <= kMaxLength seconds]
    static constexpr float kMaxLength = 3600;

    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);
    // Reads a clip file; the status names the file and the fault, in one printable line.
    static std::shared_ptr<const AnimationClip> load(const std::string& path, std::string name,
                                                     Status& status);
    // The same from the file's text; `label` names it in the status.
    static std::shared_ptr<const AnimationClip> parse(std::string_view text,
                                                      const std::string& label, std::string name,
                                                      Status& status);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }

private:
    std::string name_;
    float length_;
    WrapMode wrapMode_;
};

// Scene fields that name a clip ("run": "soldier/Run") hold one of these; null when none is set
// or the clip file could not be read (one error line says why; the scene still loads).
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

template <>
struct FieldTraits<AnimationClipRef> {
    static const FieldType* type();
};

}  // namespace kestrel
