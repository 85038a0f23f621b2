// What one frame of positional audio costs through our backend, against the same OpenAL calls made
// by hand: 64 looping mono sources and the listener all move every frame, and the frame's end
// sends their places to a loopback device (which mixes nothing unless asked, so only the updates
// are timed). Both sides move the same kind of nodes and read their world positions; ours adds
// finding each voice's node, the handedness flip and the bookkeeping of what changed.

#define AL_ALEXT_PROTOTYPES  // OpenAL Soft exports the loopback and deferred-update functions
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ratios.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_audio.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace kestrel {
namespace {

constexpr int kSources = 64;

AudioClipRef hum() {
    std::vector<int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * std::sin(2 * 3.14159265 * 220 * double(i) / 22050));
    return std::make_shared<AudioClip>("hum", 1, 22050, std::move(samples));
}

EngineOptions quiet() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}

// The nodes both sides move: sources on a circle that turns a little every frame, and a
// listener that turns on the spot.
struct Scene {
    explicit Scene(Engine& engine) : listener(engine.createObject("Ears").transform()) {
        for (int i = 0; i < kSources; ++i)
            nodes.push_back(&engine.createObject("Speaker").transform());
    }
    void move(int frame) {
        listener.setEulerAngles({0, float(frame % 360), 0});
        for (int i = 0; i < kSources; ++i) {
            const float angle = float(i) * 0.098f + float(frame) * 0.01f;
            nodes[size_t(i)]->setPosition({10 * std::cos(angle), 1, 10 * std::sin(angle)});
        }
    }
    Transform& listener;
    std::vector<Transform*> nodes;
};

void positionalThroughBackend(benchmark::State& state) {
    Engine engine(quiet());
    auto made =
        OpenAlAudio::openLoopback(engine.time(), engine.contentPath("sounds"), engine.log());
    if (!made) {
        state.SkipWithError("no loopback device");
        return;
    }
    OpenAlAudio& audio = *made;
    engine.addSubsystem(std::move(made));
    Scene scene(engine);
    audio.setListener(&scene.listener);
    const AudioClipRef clip = hum();
    for (Transform* node : scene.nodes) {
        AudioSource& source = node->gameObject().addComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.play();
    }
    int frame = 0;
    for (auto _ : state) {
        scene.move(++frame);
        audio.endOfFrame();
    }
}
BENCHMARK(positionalThroughBackend)->Unit(benchmark::kMicrosecond);

void positionalThroughOpenAl(benchmark::State& state) {
    Engine engine(quiet());
    Scene scene(engine);
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 44100,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        state.SkipWithError("no loopback device");
        return;
    }
    const AudioClipRef clip = hum();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip->samples().data(),
                 ALsizei(clip->samples().size() * 2), clip->sampleRate());
    std::vector<ALuint> sources(kSources);
    alGenSources(kSources, sources.data());
    for (ALuint source : sources) {
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcePlay(source);
    }
    int frame = 0;
    for (auto _ : state) {
        scene.move(++frame);
        alDeferUpdatesSOFT();
        const Vector3 at = scene.listener.position(), ahead = scene.listener.forward(),
                      up = scene.listener.up();
        const ALfloat orientation[6] = {ahead.x, ahead.y, -ahead.z, up.x, up.y, -up.z};
        alListener3f(AL_POSITION, at.x, at.y, -at.z);
        alListenerfv(AL_ORIENTATION, orientation);
        for (int i = 0; i < kSources; ++i) {
            const Vector3 p = scene.nodes[size_t(i)]->position();
            alSource3f(sources[size_t(i)], AL_POSITION, p.x, p.y, -p.z);
        }
        alProcessUpdatesSOFT();
    }
    alDeleteSources(kSources, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(positionalThroughOpenAl)->Unit(benchmark::kMicrosecond);

const bool goals = addRatioGoal({"64 positional sources, ours / direct OpenAL",
                                 "positionalThroughBackend", "positionalThroughOpenAl", 1.2});

}  // namespace
}  // namespace kestrel
