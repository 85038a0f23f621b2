#pragma once
// The audio device: sound assets, the listener's global volume, and a record of what sounds.
// This headless backend keeps state and plays nothing; the OpenAL backend sits behind the same
// interface. Audio runs in real time: the time scale neither pauses nor bends it.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kestrel {

class Time;
class StateWriter;

// One sound started, as tests and the dump read it back.
struct PlayRecord {
    std::string sourceObject;  // name of the source's object
    std::string clip;
    float volume;  // source volume × one-shot scale
    bool oneShot;
    double startTime;  // unscaled seconds
};

class AudioSystem {
public:
    AudioSystem(Time& time, std::string soundsDir);

    // The sound content/sounds/NAME.wav, loaded once; null with the status saying why.
    AudioClipRef clip(const std::string& name, Status& status);

    // [Limits: 0..1] scales all of the game's audio; 0 is silence.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    const std::vector<PlayRecord>& history() const { return history_; }
    void record(PlayRecord play) { history_.push_back(std::move(play)); }
    double now() const;
    // The listener's volume and every play of the run, for the runner's dump.
    void describeState(StateWriter& out) const;

private:
    Time& time_;
    std::string soundsDir_;
    float listenerVolume_ = 1;
    std::unordered_map<std::string, AudioClipRef> clips_;
    std::vector<PlayRecord> history_;
};

}  // namespace kestrel
