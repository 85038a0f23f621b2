/*
 * Holds what the audio backends share: the choice of backend, the cache of loaded clips, the
 * volumes, the listener and the list of live sources. A source joins, starts and stops sounds,
 * then leaves; backends take part through virtual hooks. Volumes are clamped before they are
 * stored, so backends read values already in range.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio.h"
#include "platform/audio/openal_audio.h"
#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"
#include "platform/core/state_writer.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace kestrel {

std::unique_ptr<AudioSystem> AudioSystem::create(Engine& engine) {
    if (engine.options().devices == Devices::Real) {
        std::string why;
        if (auto device = OpenAlAudio::openDefault(engine.time(), engine.contentPath("sounds"),
                                                   engine.log(), why))
            return device;
        engine.log().warning("audio: no sound device could be opened (" + why +
                             "); the game runs on silent");
    }
    return std::make_unique<HeadlessAudio>(engine.time(), engine.contentPath("sounds"));
}

// The time object is kept by reference and must outlive the system.
AudioSystem::AudioSystem(const Time& time, std::string soundsDir)
    : time_(time), soundsDir_(std::move(soundsDir)) {}

AudioClipRef AudioSystem::clip(const std::string& name, Status& status) {
    if (auto cached = clips_.find(name); cached != clips_.end()) return cached->second;
    // The name becomes part of a file path, so "door" or "door.open" passes, while "", "../door"
    // and "a/door" are refused.
    bool plainName =
        !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
    if (!plainName) {
        status = Status::failure("sound \"" + printable(name) + "\": not a plain sound name");
        return nullptr;
    }
    AudioClipRef loaded = AudioClip::load(soundsDir_ + "/" + name + ".wav", name, status);
    // Failures are not cached, so asking again reads the file again. A cached clip stays in memory
    // for as long as the system lives.
    if (loaded) clips_.emplace(name, loaded);
    return loaded;
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    listenerVolumeChanged();
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    listenerVolumeChanged();
}

// No hook is called here, unlike for the other two volumes, so a backend has to read the group's
// value itself. The enum value is the index: a fourth group needs a larger groupVolumes_.
void AudioSystem::setGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[size_t(group)] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::setListener(Transform* node) {
    listener_ = node;
}

Transform* AudioSystem::listener() const {
    return listener_.get();
}

double AudioSystem::now() const {
    return time_.unscaledTimeAsDouble();
}

void AudioSystem::describeState(StateWriter& out) const {
    out.number("listenerVolume", listenerVolume_);
    out.number("masterVolume", masterVolume_);
    out.number("effectsVolume", groupVolume(AudioGroup::Effects));
}

void AudioSystem::join(AudioSource& source) {
    // add() stays outside the assert because a build with NDEBUG drops the assert's whole
    // expression, and the source would then not join.
    [[maybe_unused]] const bool joined = sources_.add(source);
    assert(joined && "an audio source joins once: call join from onActiveChanged(true) only");
}

void AudioSystem::leave(AudioSource& source) {
    assert(sources_.contains(source) &&
           "an audio source leaves once, after joining: call leave from onActiveChanged(false)");
    // The backend is told first, while the source is still in sources().
    sourceLeaving(source);
    sources_.remove(source);
}

}  // namespace kestrel
