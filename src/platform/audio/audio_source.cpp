/*
 * Keeps a source's own account of what it plays, beside the commands it sends to the audio system.
 * Each started clip becomes a voice stamped with the system's clock, and whether it still sounds
 * is worked out from that stamp, the clip's length and the pitch, without asking the backend.
 * Pausing marks voices as held, and resuming shifts their start times. Commands reach the backend
 * only between joining and leaving, when audio_ is set.
 */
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
        .field("group", &AudioSource::group)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause);
}

// A 3-second clip at pitch 2 counts as sounding for 1.5 seconds. The floor of 0.01 keeps a pitch
// of 0 from dividing by zero, and a negative pitch counts by its size.
bool AudioSource::sounding(const Voice& voice) const {
    if (!audio_ || voice.held) return false;
    if (voice.loop) return true;
    double speed = std::max(0.01f, std::abs(voice.pitch));
    return audio_->now() - voice.start < voice.clip->length() / speed;
}

void AudioSource::play() {
    // Playing a held source carries on where it was, as long as it holds the same clip.
    if (main_ && main_->held && main_->clip == clip) {
        unPause();
        return;
    }
    main_.reset();
    if (!clip || !audio_) return;  // a hidden source plays nothing, now or when shown
    // The voice copies pitch and loop, so changing the fields later does not alter when this
    // playback is reckoned to end.
    main_ = Voice{clip, audio_->now(), pitch, loop};
    audio_->play(*this, {clip, volume, pitch, loop, false, 1, group});
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !audio_) return;
    // Held voices also fail sounding(), so they are excluded here or a paused one-shot would be
    // lost.
    std::erase_if(oneShots_, [&](const Voice& v) { return !v.held && !sounding(v); });
    oneShots_.push_back(Voice{oneShot, audio_->now(), pitch, false});
    const float scale = std::max(0.0f, volumeScale);
    audio_->play(*this, {oneShot, volume * scale, pitch, false, true, scale, group});
}

void AudioSource::stop() {
    main_.reset();
    oneShots_.clear();
    if (audio_) audio_->stop(*this);
}

void AudioSource::pause() {
    if (!audio_) return;
    bool holds = false;
    for (Voice* voice : voices())
        if (!voice->held && sounding(*voice)) voice->held = holds = true;
    // A repeated pause() that finds nothing newly sounding stops here and leaves heldSince_ as it
    // was.
    if (!holds) return;
    heldSince_ = audio_->now();
    audio_->pause(*this);
}

void AudioSource::unPause() {
    if (!audio_) return;
    bool held = false;
    // A held voice's clock stood still: its start moves on by the time it was held.
    const double away = audio_->now() - heldSince_;
    for (Voice* voice : voices())
        if (voice->held) {
            voice->held = false;
            // Started at 10, held at 12 and resumed at 20, a voice gets start 18, so it still
            // counts 2 seconds as played.
            voice->start += away;
            held = true;
        }
    if (held) audio_->resume(*this);
}

// The pointers reach into main_ and oneShots_, so use them before either changes.
std::vector<AudioSource::Voice*> AudioSource::voices() {
    std::vector<Voice*> all;
    if (main_) all.push_back(&*main_);
    for (Voice& voice : oneShots_)
        all.push_back(&voice);
    return all;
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
        // stop() and leave() both need audio_, so it is cleared last. Stopping also drops held
        // voices, so showing the object again does not bring them back.
        stop();
        audio_->leave(*this);
        audio_ = nullptr;
        return;
    }
    audio_ = &engine().subsystem<AudioSystem>();
    audio_->join(*this);
    if (!awoken_) {
        // Set even when playOnAwake is off, so turning that on later does not start the clip at
        // the next showing.
        awoken_ = true;
        if (playOnAwake) play();
    }
}

}  // namespace kestrel
