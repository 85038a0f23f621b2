#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_AUDIO
#error "openal_audio.h is private to its module: include platform/audio/audio_system.h instead"
#endif
// The audio backend that sounds, on OpenAL Soft. Each clip becomes one AL buffer, uploaded the
// first time it plays; each source that plays a main clip gets its own AL source, and one-shots
// take a voice from a fixed pool (the oldest one-shot gives its voice up when all are busy), so
// one-shots overlap each other and the main clip. Mono clips sound from their object's position,
// moved at the end of every frame; stereo clips sound beside the listener wherever their object
// is. The game's space is left-handed (+z forward) and OpenAL's right-handed (-z forward): z is
// negated here, at the edge, and nowhere else.
//
// A loopback device mixes only when asked (render), synchronously and deterministically, so
// tests and benchmarks run the same code as the game with no sound card.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"

namespace kestrel {

class Log;

class OpenAlAudio final : public AudioSystem {
public:
    static constexpr int kOneShotVoices = 32;

    // The system's default sound device; null when none opens (no sound card), with `why`
    // saying why in a few words. Nothing of OpenAL's or ALSA's own reaches stderr.
    static std::unique_ptr<OpenAlAudio> openDefault(const Time& time, std::string soundsDir,
                                                    Log& log, std::string& why);
    // A device that mixes 16-bit stereo at `rate` frames a second only when render() asks;
    // null when this OpenAL lacks the loopback extension. [Limits: 8000 <= rate <= 192000]
    static std::unique_ptr<OpenAlAudio> openLoopback(const Time& time, std::string soundsDir,
                                                     Log& log, int rate = 44100);
    ~OpenAlAudio() override;

    void stop(const AudioSource& source) override;
    void pause(const AudioSource& source) override;
    void resume(const AudioSource& source) override;
    // Places the listener and every positional voice of the joined sources, and follows their
    // volumes.
    void endOfFrame() override;
    // The application went to the background: every voice pauses, and resumes on return.
    void paused(bool paused) override;

    // Loopback devices only: mixes the next `frames` frames, interleaved left, right.
    std::vector<int16_t> render(int frames);

protected:
    void startSound(const AudioSource& source, const SoundStart& sound) override;
    void listenerVolumeChanged() override;
    void sourceLeaving(const AudioSource& source) override;

private:
    struct Device;  // the AL device and context, kept out of this header
    struct Voice {
        unsigned name = 0;                   // the AL source
        const AudioSource* owner = nullptr;  // null: free
        AudioClipRef clip;                   // kept while the voice holds the clip's buffer
        uint64_t serial = 0;                 // the order voices started in, for stealing
        double endsAt = 0;                   // unscaled seconds; infinity while looping
        uint64_t placedVersion = 0;          // the owner's node version last sent; 0: never
        double heldAt = 0;                   // when its source's pause() held it
        float scale = 1;                     // the one-shot's volume scale
        float sentVolume = 0;                // the owner's volume in the gain last sent
        float sentGroupVolume = 1;           // its group's volume in the gain last sent
        bool positional = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;  // expired: the clip is gone, and so may the buffer
        unsigned name = 0;                    // 0: the clip can't be played (logged once)
    };

    OpenAlAudio(const Time& time, std::string soundsDir, Log& log, std::unique_ptr<Device> device);
    void makeCurrent() const;
    unsigned bufferFor(const AudioClipRef& clip);
    void dropUnusedBuffers();
    Voice* mainVoiceOf(const AudioSource& source);
    Voice& freeOneShotVoice();
    void follow(Voice& voice, double now);  // its owner's place and volume
    void placeListener();
    void release(Voice& voice);
    void forgetResume(unsigned name);
    bool resumesOnReturn(unsigned name) const;
    template <class Visit>
    void eachVoiceOf(const AudioSource& source, Visit visit);

    std::unique_ptr<Device> device_;
    Log& log_;
    std::vector<Voice> oneShots_;  // the pool, made up front
    std::vector<Voice> mains_;     // one per source that has played its main clip, until it leaves
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    uint64_t serial_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0;
    std::vector<unsigned> resumeOnReturn_;  // voices paused by paused(true), or started since
    Handle placedListener_;                 // the listener node last sent, and its version
    uint64_t placedListenerVersion_ = 0;
    bool listenerAtOrigin_ = true;
    LogOnce saidOutOfVoices_;
};

}  // namespace kestrel
