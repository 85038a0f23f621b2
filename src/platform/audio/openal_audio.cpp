/*
 * Plays clips through OpenAL sources and keeps a Voice record beside each one. startSound() finds
 * or uploads the clip's buffer, picks a voice, sets it up and plays it; endOfFrame() then moves
 * the listener and the voices and resends volumes that changed. While the application is away,
 * resumeOnReturn_ holds the AL names to start on return, so the code that starts, holds or frees a
 * voice keeps that list in step. AL calls act on the current context, which is why makeCurrent()
 * comes before them.
 */
#include "platform/audio/openal_audio.h"

#include <cstdlib>

// OpenAL Soft exports its extension functions (deferred updates, loopback) by name.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "platform/audio/alsa_messages.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace kestrel {

static_assert(std::is_same_v<ALuint, unsigned>, "voices and buffers keep AL names as unsigned");

// Owns the device and its context. Either may still be null when opening fails halfway, so the
// early returns in the open functions clean up just by dropping this object.
struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;  // mixes only in render()

    ~Device() {
        // A context can't be destroyed while it is current, and a device closes only after its
        // contexts are gone, which fixes this order. Another instance's current context is left
        // alone.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

namespace {

// As an end time, +infinity is never passed and -infinity always is; adding a finite pause changes
// neither.
constexpr double kForever = std::numeric_limits<double>::infinity();

// The game's left-handed space (+z forward) in OpenAL's right-handed one (-z forward).
void toOpenAl(const Vector3& v, ALfloat out[3]) {
    // A point at (1, 2, 3) goes out as (1, 2, -3).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Gives the 16-bit AL format for a channel count, or 0 for a count without a layout here, such as
// 3 or 5. bufferFor() takes 0 to mean that the clip can't be played.
ALenum formatOf(int channels) {
    switch (channels) {
        case 1:
            return AL_FORMAT_MONO16;
        case 2:
            return AL_FORMAT_STEREO16;
        // Surround layouts come from AL_EXT_MCFORMATS, which OpenAL Soft always has.
        case 4:
            return alGetEnumValue("AL_FORMAT_QUAD16");
        case 6:
            return alGetEnumValue("AL_FORMAT_51CHN16");
        case 7:
            return alGetEnumValue("AL_FORMAT_61CHN16");
        case 8:
            return alGetEnumValue("AL_FORMAT_71CHN16");
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::openDefault(const Time& time, std::string soundsDir,
                                                      Log& log, std::string& why) {
    auto device = std::make_unique<Device>();
    // OpenAL Soft and ALSA below it print their own errors to stderr (a machine without a sound
    // card gets several lines per start); the game's log says what matters once. A player's own
    // OpenAL log level wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    takeOverAlsaMessages();
    (void)firstAlsaMessage();  // only what this open says
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        const std::string alsa = firstAlsaMessage();
        why = alsa.empty() ? "no default device" : "ALSA: " + alsa;
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        why = "the device gives no context";
        return nullptr;
    }
    log.info(std::string("audio: sound device \"") +
             alcGetString(device->device, ALC_DEVICE_SPECIFIER) + "\"");
    // The constructor is private, so std::make_unique can't reach it.
    return std::unique_ptr<OpenAlAudio>(
        new OpenAlAudio(time, std::move(soundsDir), log, std::move(device)));
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::openLoopback(const Time& time, std::string soundsDir,
                                                       Log& log, int rate) {
    assert(rate >= 8000 && rate <= 192000 && "a loopback device mixes at 8000..192000 Hz");
    // Asked of the null device because none is open yet; the loopback calls below exist only with
    // this extension.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto device = std::make_unique<Device>();
    device->loopback = true;
    device->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device->device) return nullptr;
    // Plain stereo panning, no HRTF: what a test measures must not depend on a user's settings.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    // render() relies on this format: its mix holds 16-bit samples, two for each frame.
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context || !alcMakeContextCurrent(device->context)) return nullptr;
    return std::unique_ptr<OpenAlAudio>(
        new OpenAlAudio(time, std::move(soundsDir), log, std::move(device)));
}

OpenAlAudio::OpenAlAudio(const Time& time, std::string soundsDir, Log& log,
                         std::unique_ptr<Device> device)
    : AudioSystem(time, std::move(soundsDir)), device_(std::move(device)), log_(log) {
    makeCurrent();
    // Sources are pinned to the distances they are given: no Doppler shift, inverse distance
    // clamped between each source's minimum and maximum distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    // The pool keeps this size for good, so references from freeOneShotVoice() stay valid and its
    // fallback to the front voice has one to take.
    oneShots_.resize(kOneShotVoices);
    for (Voice& voice : oneShots_)
        alGenSources(1, &voice.name);
    if (alGetError() != AL_NO_ERROR) log_.error("audio: the one-shot voices could not be made");
    // A virtual call in the base constructor can't reach this class's override, so the starting
    // gain is sent here, once the context is current.
    listenerVolumeChanged();
}

OpenAlAudio::~OpenAlAudio() {
    // device_ is destroyed only after this body ends, so the context still exists for the deletes
    // below.
    makeCurrent();
    for (std::vector<Voice>* voices : {&oneShots_, &mains_})
        for (Voice& voice : *voices) {
            alSourceStop(voice.name);
            alDeleteSources(1, &voice.name);
        }
    // Buffers go after the voices: AL refuses to delete a buffer that a source still holds.
    for (auto& [clip, buffer] : buffers_)
        if (buffer.name) alDeleteBuffers(1, &buffer.name);
}

void OpenAlAudio::makeCurrent() const {
    // Tests and benchmarks may hold more than one device; each call works on its own context.
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

// Returns the AL buffer with the clip's samples, or 0 when it can't be played. Both results are
// kept under the clip's address, so a failed clip is neither tried nor logged again while it
// lives. The address alone proves nothing, since a new clip can be allocated where a dead one was;
// an entry counts only while its weak reference is alive.
unsigned OpenAlAudio::bufferFor(const AudioClipRef& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end() && !found->second.clip.expired()) return found->second.name;
    dropUnusedBuffers();  // also the entry of a dead clip whose address this one took
    // With any stale entry erased, this starts a fresh one whose name is 0. Reusing the old entry
    // would overwrite its AL name and leak that buffer.
    Buffer& buffer = buffers_[clip.get()];
    buffer.clip = clip;
    const ALenum format = formatOf(clip->channels());
    if (!format) {
        log_.error("audio: sound \"" + clip->name() + "\" has " + std::to_string(clip->channels()) +
                   " channels, which can't be played");
        return 0;
    }
    if (clip->samples().empty()) return 0;
    alGenBuffers(1, &buffer.name);
    // AL wants the size in bytes, so 1000 samples are passed as 2000.
    alBufferData(buffer.name, format, clip->samples().data(),
                 ALsizei(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        log_.error("audio: sound \"" + clip->name() + "\" could not be handed to the device");
        alDeleteBuffers(1, &buffer.name);
        buffer.name = 0;
    }
    return buffer.name;
}

void OpenAlAudio::dropUnusedBuffers() {
    // A voice keeps its clip alive while it holds the buffer, so a clip that is gone has no
    // voice left on its buffer, and the buffer can go.
    std::erase_if(buffers_, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        if (entry.second.name) alDeleteBuffers(1, &entry.second.name);
        return true;
    });
}

// Finds the source's lasting voice, or makes it on the first play. The pointer holds only until
// mains_ next grows or shrinks, because the vector may move its elements. Null means the device
// gave no further AL source, and the caller then plays nothing.
OpenAlAudio::Voice* OpenAlAudio::mainVoiceOf(const AudioSource& source) {
    auto found = std::find_if(mains_.begin(), mains_.end(),
                              [&](const Voice& voice) { return voice.owner == &source; });
    if (found != mains_.end()) return &*found;
    Voice made;
    alGenSources(1, &made.name);
    if (alGetError() != AL_NO_ERROR) {
        saidOutOfVoices_.error(log_,
                               "audio: the device has no voice left; more sources stay silent");
        return nullptr;
    }
    made.owner = &source;
    return &mains_.emplace_back(std::move(made));
}

// Returns the first voice that has no owner or has finished. When all are busy it gives the one
// with the lowest serial, which the caller stops and reuses: among busy serials 40, 12 and 57, the
// voice with 12 is taken.
OpenAlAudio::Voice& OpenAlAudio::freeOneShotVoice() {
    Voice* oldest = &oneShots_.front();
    for (Voice& voice : oneShots_) {
        if (!voice.owner) return voice;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.name, AL_SOURCE_STATE, &state);
        // A one-shot set up while the application was away isn't playing yet. Without this test it
        // would look finished, and the next one-shot would take its voice before it was ever
        // heard.
        const bool waiting = paused_ && resumesOnReturn(voice.name);
        if (state != AL_PLAYING && state != AL_PAUSED && !waiting) return voice;
        if (voice.serial < oldest->serial) oldest = &voice;
    }
    return *oldest;
}

void OpenAlAudio::startSound(const AudioSource& source, const SoundStart& sound) {
    assert(sound.clip && "a sound starts with a clip: AudioSource checks it before play()");
    makeCurrent();
    // The buffer comes before the voice, so a clip that can't be played doesn't cut off an older
    // one-shot.
    const unsigned buffer = bufferFor(sound.clip);
    if (!buffer) return;
    Voice* voice = sound.oneShot ? &freeOneShotVoice() : mainVoiceOf(source);
    if (!voice) return;
    alSourceStop(voice->name);  // a restart, or a one-shot voice taken from another sound
    // The voice may still be queued for the return from an earlier sound; left there, its name
    // would be queued twice below.
    forgetResume(voice->name);
    // AL accepts a new buffer only on a source that is not playing or paused, so the stop above
    // has to come first.
    alSourcei(voice->name, AL_BUFFER, ALint(buffer));
    voice->owner = &source;
    // The voice's previous clip may die here. That is fine for its buffer, which this voice let go
    // of on the line above.
    voice->clip = sound.clip;
    voice->serial = ++serial_;
    // Pitch changes speed with it; OpenAL plays forward only, so a negative pitch plays forward
    // at its size, as the source's own clock counts it.
    const float speed = std::max(0.01f, std::abs(sound.pitch));
    // A 3 second clip at pitch -1.5 ends 2 seconds from now. The floor of 0.01 keeps a pitch of 0
    // from dividing by zero.
    voice->endsAt = sound.loop ? kForever : now() + sound.clip->length() / speed;
    // OpenAL places only mono buffers in space; clips with more channels are pinned to the
    // listener below.
    voice->positional = sound.clip->channels() == 1;
    const float near = std::max(0.0f, source.minDistance);
    voice->scale = sound.scale;
    // follow() compares the owner against these two values and resends the gain only when one has
    // changed.
    voice->sentVolume = source.volume;
    voice->sentGroupVolume = groupVolume(source.group);
    // A negative gain is an error in AL, so the value stops at zero.
    alSourcef(voice->name, AL_GAIN, std::max(0.0f, sound.gain * voice->sentGroupVolume));
    alSourcef(voice->name, AL_PITCH, speed);
    alSourcei(voice->name, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice->name, AL_REFERENCE_DISTANCE, near);
    // The maximum never falls below the reference distance: a minimum of 5 with a maximum of 2
    // sends 5 for both.
    alSourcef(voice->name, AL_MAX_DISTANCE, std::max(near, source.maxDistance));
    alSourcei(voice->name, AL_SOURCE_RELATIVE, voice->positional ? AL_FALSE : AL_TRUE);
    // Forgets where the voice's last sound was placed. A version left over from it could match the
    // new owner's node, and the sound would stay at the old position.
    voice->placedVersion = 0;
    if (voice->positional) {
        // Needs endsAt and the owner set already, and comes before the play call so that the first
        // samples mix from the right place.
        follow(*voice, now());
    } else {
        alSource3f(voice->name, AL_POSITION, 0, 0, 0);
    }
    if (paused_) {
        resumeOnReturn_.push_back(voice->name);
    } else {
        alSourcePlay(voice->name);
    }
}

// Returns a voice to its unused state. The buffer is detached before the clip is let go, because
// dropUnusedBuffers() may delete a buffer once its clip is gone.
void OpenAlAudio::release(Voice& voice) {
    alSourceStop(voice.name);
    alSourcei(voice.name, AL_BUFFER, 0);
    forgetResume(voice.name);
    voice.clip.reset();
    voice.owner = nullptr;
    voice.endsAt = -kForever;  // nothing left to follow
}

void OpenAlAudio::forgetResume(unsigned name) {
    std::erase(resumeOnReturn_, name);
}

void OpenAlAudio::stop(const AudioSource& source) {
    makeCurrent();
    for (std::vector<Voice>* voices : {&oneShots_, &mains_})
        for (Voice& voice : *voices)
            if (voice.owner == &source) {
                // This clears the owner, which mainVoiceOf() needs to find a main voice again and
                // sourceLeaving() needs to delete it.
                release(voice);
                // A main voice stays its source's until the source leaves.
                if (voices == &mains_) voice.owner = &source;
            }
}

// Visits the source's one-shots and its main voice alike. The visitor runs inside loops over both
// vectors, so it must not add or remove voices.
template <class Visit>
void OpenAlAudio::eachVoiceOf(const AudioSource& source, Visit visit) {
    for (std::vector<Voice>* voices : {&oneShots_, &mains_})
        for (Voice& voice : *voices)
            if (voice.owner == &source) visit(voice);
}

bool OpenAlAudio::resumesOnReturn(unsigned name) const {
    return std::find(resumeOnReturn_.begin(), resumeOnReturn_.end(), name) != resumeOnReturn_.end();
}

void OpenAlAudio::pause(const AudioSource& source) {
    makeCurrent();
    eachVoiceOf(source, [&](Voice& voice) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.name, AL_SOURCE_STATE, &state);
        // While the application is away its voices wait to resume: the source keeps them held.
        if (state == AL_PLAYING) alSourcePause(voice.name);
        // Otherwise paused(false) would start a voice that its source still holds.
        forgetResume(voice.name);
        voice.heldAt = now();
    });
}

void OpenAlAudio::resume(const AudioSource& source) {
    makeCurrent();
    eachVoiceOf(source, [&](Voice& voice) {
        ALint state = AL_STOPPED;
        // A voice that has finished reads AL_STOPPED and is skipped; playing it would start its
        // clip over.
        alGetSourcei(voice.name, AL_SOURCE_STATE, &state);
        // Paused, or set up while the application was away and never started.
        if (state != AL_PAUSED && state != AL_INITIAL) return;
        // A voice held at 10 s that was due to end at 12 s, and resumed at 14 s, now ends at 16 s.
        voice.endsAt += now() - voice.heldAt;
        // While the application is away the voice only joins the list, and only once even if
        // resume() is called again; paused(false) starts it.
        if (!paused_) {
            alSourcePlay(voice.name);
        } else if (!resumesOnReturn(voice.name)) {
            resumeOnReturn_.push_back(voice.name);
        }
    });
}

// Voices point at their source without owning it, and follow() reads through that pointer, so a
// leaving source must be cleared from them here. Its one-shots go back to the pool, while its main
// voice and that voice's AL source are deleted.
void OpenAlAudio::sourceLeaving(const AudioSource& source) {
    makeCurrent();
    for (Voice& voice : oneShots_)
        if (voice.owner == &source) release(voice);
    std::erase_if(mains_, [&](Voice& voice) {
        if (voice.owner != &source) return false;
        release(voice);
        alDeleteSources(1, &voice.name);
        return true;
    });
}

void OpenAlAudio::follow(Voice& voice, double now) {
    // A voice past its end has nothing left to update. A stopped main voice, whose end is
    // -infinity, leaves here too.
    if (now > voice.endsAt) return;
    const float group = groupVolume(voice.owner->group);
    if (voice.owner->volume != voice.sentVolume || group != voice.sentGroupVolume) {
        voice.sentVolume = voice.owner->volume;
        voice.sentGroupVolume = group;
        // The same product startSound() begins with: volume 0.5, scale 0.8 and group 0.5 give a
        // gain of 0.2.
        alSourcef(voice.name, AL_GAIN, std::max(0.0f, voice.sentVolume * voice.scale * group));
    }
    if (!voice.positional) return;
    const Transform& node = voice.owner->transform();
    const uint64_t version = node.worldVersion();
    if (version == voice.placedVersion) return;
    voice.placedVersion = version;
    ALfloat position[3];
    toOpenAl(node.position(), position);
    alSourcefv(voice.name, AL_POSITION, position);
}

void OpenAlAudio::placeListener() {
    const Transform* node = listener();
    if (!node) {
        // The flag starts out true because a new AL listener already sits at the origin, facing -z
        // with +y up.
        if (listenerAtOrigin_) return;
        const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};  // the game's +z ahead, +y up
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerfv(AL_ORIENTATION, orientation);
        listenerAtOrigin_ = true;
        // Clearing the handle makes the next listener get sent, even if it is the same node at the
        // same version.
        placedListener_ = {};
        return;
    }
    // Both must match: a change of listener counts as a move even when the two nodes' versions are
    // equal.
    if (node->handle() == placedListener_ && node->worldVersion() == placedListenerVersion_) return;
    placedListener_ = node->handle();
    placedListenerVersion_ = node->worldVersion();
    listenerAtOrigin_ = false;
    ALfloat position[3], orientation[6];
    toOpenAl(node->position(), position);
    toOpenAl(node->forward(), orientation);
    // AL takes the orientation as six floats, the forward vector and then the up vector.
    toOpenAl(node->up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudio::endOfFrame() {
    makeCurrent();
    // The listener and the sources move together, in the same mix.
    alDeferUpdatesSOFT();
    placeListener();
    const double time = now();
    // Main voices need no owner check: stop() puts the owner back, and sourceLeaving() erases the
    // voice.
    for (Voice& voice : mains_)
        follow(voice, time);
    for (Voice& voice : oneShots_)
        if (voice.owner) follow(voice, time);
    alProcessUpdatesSOFT();
}

void OpenAlAudio::paused(bool paused) {
    // A repeated call must do nothing: a second true would restart the away time and list no voice
    // twice only by luck, and a second false would move the ends again.
    if (paused == paused_) return;
    makeCurrent();
    paused_ = paused;
    if (paused) {
        pausedAt_ = now();
        for (std::vector<Voice>* voices : {&oneShots_, &mains_})
            for (Voice& voice : *voices) {
                ALint state = AL_STOPPED;
                alGetSourcei(voice.name, AL_SOURCE_STATE, &state);
                // Voices that a source paused itself are not listed, so they stay held after the
                // return.
                if (state == AL_PLAYING) resumeOnReturn_.push_back(voice.name);
            }
        if (!resumeOnReturn_.empty())
            alSourcePausev(ALsizei(resumeOnReturn_.size()), resumeOnReturn_.data());
        return;
    }
    // The voices were silent while away: their ends move on by the time spent there.
    const double away = now() - pausedAt_;
    // Away from 20 s to 50 s, an end at 22 s moves to 52 s.
    for (std::vector<Voice>* voices : {&oneShots_, &mains_})
        for (Voice& voice : *voices)
            voice.endsAt += away;
    if (!resumeOnReturn_.empty())
        alSourcePlayv(ALsizei(resumeOnReturn_.size()), resumeOnReturn_.data());
    resumeOnReturn_.clear();
}

// The listener's gain scales every source in AL, so the voices' own gains carry just the source,
// one-shot and group volumes.
void OpenAlAudio::listenerVolumeChanged() {
    makeCurrent();
    alListenerf(AL_GAIN, listenerVolume() * masterVolume());
}

std::vector<int16_t> OpenAlAudio::render(int frames) {
    assert(device_->loopback && "render() mixes on loopback devices only: openLoopback()");
    makeCurrent();
    // Two samples per frame: 100 frames give 200 samples. A count of zero or less gives an empty
    // mix and leaves the device untouched.
    std::vector<int16_t> mix(size_t(std::max(0, frames)) * 2);
    if (frames > 0) alcRenderSamplesSOFT(device_->device, mix.data(), frames);
    return mix;
}

}  // namespace kestrel
