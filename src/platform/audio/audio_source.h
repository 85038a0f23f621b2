#pragma once
// A sound emitter on an object. play() starts the main clip from the beginning (restarting it if
// it sounds); playOneShot() layers a clip over whatever sounds, without cutting it. pause() holds
// what sounds where it is, and play() or unPause() carries on from there. A hidden object's
// source falls silent. The source is in the audio system while its object is live.

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component.h"

namespace kestrel {

class AudioSystem;

class AudioSource final : public Component {
public:
    AudioClipRef clip;         // the main clip; swapping it takes effect on the next play()
    float volume = 1;          // [Limits: 0..1] what sounds follows it at the end of the frame
    float pitch = 1;           // 1 is normal speed; it changes speed and pitch together
    bool loop = false;         // repeats the main clip
    bool playOnAwake = false;  // plays the main clip when the object first becomes active
    AudioGroup group = AudioGroup::Effects;  // whose volume setting it follows
    // A mono clip sounds from the object's position: at full volume up to minDistance metres
    // from the listener, then falling as minDistance / distance until maxDistance, beyond which
    // it falls no further. Stereo clips sound the same wherever the source is. The distances and
    // the pitch are read at play().
    float minDistance = 1;    // [Limits: 0 < minDistance]
    float maxDistance = 500;  // [Limits: minDistance <= maxDistance]

    void play();
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void stop();
    // Holds the main clip and the one-shots sounding now; a one-shot started while held sounds.
    void pause();
    // Carries on with what pause() held; nothing when nothing is held.
    void unPause();
    // True while the main clip or any one-shot still sounds; false for what is held.
    bool isPlaying() const;
    // Names of the clips sounding now, main clip first.
    std::vector<std::string> nowPlaying() const;
    void describeState(StateWriter& out) const override;

    static void describe(Describe<AudioSource>& d);

protected:
    void onActiveChanged(bool live) override;

private:
    struct Voice {
        AudioClipRef clip;
        double start;  // unscaled seconds
        float pitch;
        bool loop;
        bool held = false;  // by pause()
    };
    bool sounding(const Voice& voice) const;
    std::vector<Voice*> voices();  // the main clip's first

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;   // finished ones are dropped when the next one starts
    AudioSystem* audio_ = nullptr;  // set while joined
    double heldSince_ = 0;          // when pause() held the voices marked held
    bool awoken_ = false;
};

}  // namespace kestrel
