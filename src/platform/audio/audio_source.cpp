#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"

namespace kestrel {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

bool AudioSource::sounding(const Voice& voice) const {
    if (!audio_) return false;
    if (voice.loop) return true;
    double speed = std::max(0.01f, std::abs(voice.pitch));
    return audio_->now() - voice.start < voice.clip->length() / speed;
}

void AudioSource::play() {
    main_.reset();
    if (!clip || !audio_) return;  // a hidden source plays nothing, now or when shown
    main_ = Voice{clip, audio_->now(), pitch, loop};
    audio_->play(*this, {clip, volume, pitch, loop, false});
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !audio_) return;
    std::erase_if(oneShots_, [&](const Voice& v) { return !sounding(v); });
    oneShots_.push_back(Voice{oneShot, audio_->now(), pitch, false});
    audio_->play(*this, {oneShot, volume * std::max(0.0f, volumeScale), pitch, false, true});
}

void AudioSource::stop() {
    main_.reset();
    oneShots_.clear();
    if (audio_) audio_->stop(*this);
}

bool AudioSource::isPlaying() const {
    return (main_ && sounding(*main_)) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                                      [&](const Voice& v) { return sounding(v); });
}

std::vector<std::string> AudioSource::nowPlaying() const {
    std::vector<std::string> names;
    if (main_ && sounding(*main_)) names.push_back(main_->clip->name());
    for (const Voice& voice : oneShots_)
        if (sounding(voice)) names.push_back(voice.clip->name());
    return names;
}

void AudioSource::describeState(StateWriter& out) const {
    out.text("clip", clip ? clip->name() : std::string());
    out.number("volume", volume);
    out.flag("loop", loop);
    out.texts("playing", nowPlaying());
}

void AudioSource::onActiveChanged(bool live) {
    if (!live) {
        stop();
        audio_->leave(*this);
        audio_ = nullptr;
        return;
    }
    audio_ = &engine().subsystem<AudioSystem>();
    audio_->join(*this);
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) play();
    }
}

}  // namespace kestrel
