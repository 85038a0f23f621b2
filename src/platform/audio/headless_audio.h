#pragma once
// The audio backend without a sound card: it sounds nothing and records every clip a source
// starts, so tests, the autoplay and the dump can read what the game would have played.

#include "platform/audio/audio_system.h"
#include "platform/audio/play_history.h"

namespace kestrel {

class HeadlessAudio final : public AudioSystem {
public:
    HeadlessAudio(const Time& time, std::string soundsDir);

    // Nothing sounds, so nothing needs silencing; the record keeps the starts only.
    void stop(const AudioSource&) override {}
    void pause(const AudioSource&) override {}
    void resume(const AudioSource&) override {}

    const PlayHistory& history() const { return history_; }
    // The listener's volume and every play kept in the record, for the runner's dump.
    void describeState(StateWriter& out) const override;
    void setHistoryLimit(size_t limit) { history_.setLimit(limit); }

protected:
    void startSound(const AudioSource& source, const SoundStart& sound) override;

private:
    PlayHistory history_;
};

// This engine's audio, made on first use like Engine::subsystem<AudioSystem>(), as the headless
// backend whose record tests read; asserts when the engine runs a device backend.
HeadlessAudio& headlessAudio(Engine& engine);

}  // namespace kestrel
