#pragma once
// The audio device: sound assets, the listener (its node and global volume), and the sources that
// sound. The backends sit behind this interface (headless_audio.h keeps a record of what plays;
// openal_audio.h sounds it); Engine::subsystem<AudioSystem>() makes the one EngineOptions::devices
// asks for, and a device run with no sound card runs the headless one after one log line.
// Sources join while their object is live (AudioSource::onActiveChanged), so the device never
// scans the scene. Audio runs in real time: the time scale neither pauses nor bends it.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"
#include "platform/core/indexed_list.h"
#include "platform/core/reflection.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"

namespace kestrel {

class AudioSource;
class Engine;
class Time;
class Transform;
class StateWriter;

// What a sound is, for the player's volume settings: effects (guns, blasts, steps, voices) have
// a volume of their own under the master volume; music and the interface follow the master only.
enum class AudioGroup { Effects, Music, Interface };
inline EnumNames<AudioGroup> enumNames(AudioGroup) {
    return {{"Effects", AudioGroup::Effects},
            {"Music", AudioGroup::Music},
            {"Interface", AudioGroup::Interface}};
}

// One clip a source starts, as a backend receives it.
struct SoundStart {
    AudioClipRef clip;  // never null; a device backend keeps it while the clip sounds
    float gain;         // source volume × one-shot scale, before the listener volume
    float pitch;        // 1 is normal speed; it changes speed and pitch together
    bool loop;          // the main clip repeats
    bool oneShot;       // layered over what the source sounds; false: replaces its main clip
    // The one-shot's volume scale, clamped (1 for the main clip): a device backend follows the
    // source's volume while the clip sounds.
    float scale = 1;
    AudioGroup group = AudioGroup::Effects;
};

class AudioSystem : public Subsystem {
public:
    // The backend EngineOptions::devices asks for (see Engine::subsystem).
    static std::unique_ptr<AudioSystem> create(Engine& engine);

    std::string_view name() const override { return "audio"; }
    int order() const override { return subsystem_order::kAudio; }

    // The sound content/sounds/NAME.wav, loaded once; null with the status saying why.
    AudioClipRef clip(const std::string& name, Status& status);

    // [Limits: 0..1] scales all of the game's audio; 0 is silence. The game's sound switch.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // [Limits: 0..1] the player's master volume, under the listener's: what is heard is the
    // listener volume × the master volume × the group's volume × the source's.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    // [Limits: 0..1] one group's volume; every group starts at 1. A change reaches the sounds
    // sounding now by the end of the frame.
    float groupVolume(AudioGroup group) const { return groupVolumes_[size_t(group)]; }
    void setGroupVolume(AudioGroup group, float volume);
    // The gain a sound of the group started at `gain` is heard at now, everything applied.
    float heardGain(AudioGroup group, float gain) const {
        return gain * groupVolume(group) * masterVolume_ * listenerVolume_;
    }
    // The node the game hears from (the main camera's); none hears from the origin facing +z.
    // Sounds are placed relative to it at the end of each frame. The node may be destroyed: the
    // listener then reads as none.
    void setListener(Transform* node);
    Transform* listener() const;
    // The listener moves to the player's viewpoint (the main camera) each time it changes.
    void viewpointChanged(Transform* node) override { setListener(node); }

    // Unscaled seconds since the engine started: the clock sounds are timed by.
    double now() const;
    // The listener's volume, for the runner's dump (backends add what they keep).
    void describeState(StateWriter& out) const override;

    // The live sources, in the order they joined. A source joins when its object becomes live
    // and leaves when it stops being so; it asks to play only while joined.
    void join(AudioSource& source);
    void leave(AudioSource& source);
    const std::vector<AudioSource*>& sources() const { return sources_.items(); }

    // A joined source starts a clip.
    void play(const AudioSource& source, const SoundStart& sound) {
        ++soundsStarted_;
        startSound(source, sound);
    }
    // Every clip started so far, over the system's whole life (the runner's summary).
    size_t soundsStarted() const { return soundsStarted_; }
    // A joined source falls silent: its main clip and every one-shot stop.
    virtual void stop(const AudioSource& source) = 0;
    // A joined source holds what it sounds now (AudioSource::pause), and carries on with it.
    virtual void pause(const AudioSource& source) = 0;
    virtual void resume(const AudioSource& source) = 0;

protected:
    AudioSystem(const Time& time, std::string soundsDir);
    // For backends: what play() starts.
    virtual void startSound(const AudioSource& source, const SoundStart& sound) = 0;
    // For backends: the listener's or the master volume changed (already clamped).
    virtual void listenerVolumeChanged() {}
    // For backends: a source is leaving (after its stop()); forget what it held.
    virtual void sourceLeaving(const AudioSource&) {}

private:
    const Time& time_;
    std::string soundsDir_;
    float listenerVolume_ = 1;
    float masterVolume_ = 1;
    std::array<float, 3> groupVolumes_{1, 1, 1};
    Ref<Transform> listener_;
    size_t soundsStarted_ = 0;
    std::unordered_map<std::string, AudioClipRef> clips_;
    IndexedList<AudioSource> sources_;  // joined and left in constant time
};

}  // namespace kestrel
