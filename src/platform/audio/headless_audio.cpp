/*
 * Turns each started clip into a PlayRecord instead of a sound, and writes the kept records out
 * after the base class's own state. startSound() fills the history, describeState() reads it back
 * oldest first, and headlessAudio() hands out the concrete backend behind an engine's audio
 * subsystem.
 */
#include "platform/audio/headless_audio.h"

#include <cassert>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"

namespace kestrel {

HeadlessAudio::HeadlessAudio(const Time& time, std::string soundsDir)
    : AudioSystem(time, std::move(soundsDir)) {}

void HeadlessAudio::startSound(const AudioSource& source, const SoundStart& sound) {
    // The braces fill PlayRecord by position, so this list must keep the order of its fields.
    history_.add({source.gameObject().name(), sound.clip->name(), sound.gain, sound.oneShot, now(),
                  heardGain(sound.group, sound.gain)});
}

void HeadlessAudio::describeState(StateWriter& out) const {
    AudioSystem::describeState(out);
    for (const PlayRecord& play : history_.entries()) {
        StateWriter& item = out.item("plays");
        item.text("source", play.sourceObject);
        item.text("clip", play.clip);
        item.number("volume", play.volume);
        item.number("heard", play.heard);
        item.flag("oneShot", play.oneShot);
        item.number("startTime", play.startTime);
    }
}

HeadlessAudio& headlessAudio(Engine& engine) {
    auto* headless = dynamic_cast<HeadlessAudio*>(&engine.subsystem<AudioSystem>());
    assert(headless && "this engine runs a device audio backend: make it with Devices::Headless");
    return *headless;
}

}  // namespace kestrel
