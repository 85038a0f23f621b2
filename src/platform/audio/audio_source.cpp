#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace kestrel {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

bool AudioSource::sounding(const Voice& voice) const {
    if (!voice.clip) return false;
    if (voice.loop) return true;
    double speed = std::max(0.01f, std::abs(voice.pitch));
    return engine().audio().now() - voice.start < voice.clip->length() / speed;
}

void AudioSource::startVoice(const AudioClipRef& sound, float gain, bool oneShot) {
    AudioSystem& audio = engine().audio();
    audio.record({gameObject().name(), sound->name(), gain, oneShot, audio.now()});
}

void AudioSource::play() {
    if (!gameObject().activeInHierarchy()) return;
    if (mainPlaying_) voices_.erase(voices_.begin());
    mainPlaying_ = false;
    if (!clip) return;
    voices_.insert(voices_.begin(), Voice{clip, engine().audio().now(), pitch, loop});
    mainPlaying_ = true;
    startVoice(clip, volume, false);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !gameObject().activeInHierarchy()) return;
    voices_.push_back(Voice{oneShot, engine().audio().now(), pitch, false});
    startVoice(oneShot, volume * std::max(0.0f, volumeScale), true);
}

void AudioSource::stop() {
    voices_.clear();
    mainPlaying_ = false;
}

bool AudioSource::isPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return sounding(v); });
}

std::vector<std::string> AudioSource::nowPlaying() const {
    std::vector<std::string> names;
    for (const Voice& voice : voices_)
        if (sounding(voice)) names.push_back(voice.clip->name());
    return names;
}

void AudioSource::onActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) {
        stop();
        return;
    }
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) play();
    }
}

}  // namespace kestrel
