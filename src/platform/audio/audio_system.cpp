#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/state_writer.h"
#include "platform/core/time.h"

namespace kestrel {

AudioSystem::AudioSystem(Time& time, std::string soundsDir)
    : time_(time), soundsDir_(std::move(soundsDir)) {}

AudioClipRef AudioSystem::clip(const std::string& name, Status& status) {
    if (auto cached = clips_.find(name); cached != clips_.end()) return cached->second;
    bool plainName =
        !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
    if (!plainName) {
        status = Status::failure("sound \"" + name + "\": not a plain sound name");
        return nullptr;
    }
    AudioClipRef loaded = AudioClip::load(soundsDir_ + "/" + name + ".wav", name, status);
    if (loaded) clips_.emplace(name, loaded);
    return loaded;
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

double AudioSystem::now() const {
    return time_.unscaledTimeAsDouble();
}

void AudioSystem::describeState(StateWriter& out) const {
    out.number("listenerVolume", listenerVolume_);
    for (const PlayRecord& play : history_) {
        StateWriter& item = out.item("plays");
        item.text("source", play.sourceObject);
        item.text("clip", play.clip);
        item.number("volume", play.volume);
        item.flag("oneShot", play.oneShot);
        item.number("startTime", play.startTime);
    }
}

}  // namespace kestrel
