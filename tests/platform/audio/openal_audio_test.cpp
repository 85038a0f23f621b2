// The OpenAL backend, heard through a loopback device: what plays is in the mix, where it plays
// from decides which side is louder, and the listener's volume, pause and one-shots behave.

#include "platform/audio/openal_audio.h"

#include <cmath>
#include <numbers>

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Plays generated sine tones through audio sources and judges the samples the OpenAL backend mixes
// into memory. The fixture gives the engine a loopback backend and keeps a borrowed pointer to it;
// tests place sources, change volume, pause or position, and then ask heard() for an interleaved
// stereo block. levels() turns that block into a loudness for each side, while strengthAt()
// singles out one frequency, so sounds playing together can be told apart. Time moves for the
// sounds only as blocks are rendered, so the number of heard() calls decides how far a clip has
// played.
constexpr int kRate = 44100;
constexpr int kBlock = 4096;  // frames mixed per measurement, about 0.09 s

// Builds a sine of peak 12000 with the same value in each channel, interleaved. At the default one
// second, a whole number of hertz completes whole cycles, so a looped clip wraps without a click
// that would spread into other frequencies. The clip's 22050 Hz is half of kRate, so the backend
// also has to resample it.
AudioClipRef tone(const char* name, float hertz, float seconds = 1, int channels = 1) {
    const int rate = 22050;
    std::vector<int16_t> samples;
    for (int i = 0; i < int(seconds * rate); ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(int16_t(12000 * std::sin(2 * std::numbers::pi * hertz * i / rate)));
    return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

struct Levels {
    double left = 0, right = 0;  // root mean square, in sample units
};

// Takes interleaved left and right samples and works in double, because the squares of a whole
// block would overflow an int. The mix must hold at least one frame: an empty one divides 0 by 0
// and gives NaN, which fails comparisons.
Levels levels(const std::vector<int16_t>& mix) {
    Levels out;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        out.left += double(mix[i]) * mix[i];
        out.right += double(mix[i + 1]) * mix[i + 1];
    }
    const double frames = double(mix.size() / 2);
    return {std::sqrt(out.left / frames), std::sqrt(out.right / frames)};
}

// How strongly one frequency sounds in the mix (both channels), by the Goertzel filter over a
// Hann window, so that a loud neighbouring frequency does not leak into a quiet one.
double strengthAt(const std::vector<int16_t>& mix, double hertz) {
    // The filter is tuned straight to the wanted frequency, without rounding to a bin. For 300 Hz
    // at 44100 Hz this is 2 * cos(0.0427), about 1.998.
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hertz / kRate);
    const double frames = double(mix.size() / 2);
    double previous = 0, beforeThat = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        // The window rises from 0 at the first frame to 1 in the middle, frame 2048 of 4096, and
        // falls back again. i counts samples, so i / 2 is the frame.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i / 2) / frames);
        // The sides are averaged, so a tone present on one side only counts for half.
        const double sample = window * (mix[i] + mix[i + 1]) / 2.0;
        const double next = sample + coefficient * previous - beforeThat;
        beforeThat = previous;
        previous = next;
    }
    // The squared magnitude follows from the last two filter states alone. Rounding can leave it
    // slightly below zero for an absent frequency, hence the clamp before the square root.
    const double power =
        previous * previous + beforeThat * beforeThat - coefficient * previous * beforeThat;
    // Dividing by the frame count makes the result independent of block length. The window halves
    // the sum, so a sine of peak 4000 on both sides reads about 1000, a quarter of its peak.
    return std::sqrt(std::max(0.0, power)) / frames;
}

class Loopback : public EngineTest {
protected:
    // Leaves audio null when no loopback device can be opened; SetUp then skips the test before
    // its body can use the pointer.
    Loopback() {
        auto made = OpenAlAudio::openLoopback(engine->time(), engine->contentPath("sounds"),
                                              engine->log(), kRate);
        if (!made) return;
        // The pointer is taken before the move, which hands the backend to the engine.
        audio = made.get();
        engine->addSubsystem(std::move(made));
    }
    void SetUp() override {
        if (!audio) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    AudioSource& speaker(Vector3 at) {
        GameObject& object = engine->createObject("Speaker");
        object.transform().setPosition(at);
        return object.addComponent<AudioSource>();
    }
    // Mixes one block to let a change settle (OpenAL ramps gains over a few milliseconds), then
    // the block that is measured.
    std::vector<int16_t> heard() {
        (void)audio->render(kBlock);
        // Each call to heard() advances playback by two blocks, 8192 frames or about 0.19 s, so a
        // one-second one-shot has run out after six calls.
        return audio->render(kBlock);
    }

    // Borrowed: the engine owns the backend once it has been added.
    OpenAlAudio* audio = nullptr;
};

constexpr double kSilent = 2;  // RMS below this is rounding noise

}  // namespace

TEST_F(Loopback, APlayingSourceIsHeardUnlessTheListenerIsMutedOrPaused) {
    EXPECT_LT(levels(heard()).left, kSilent) << "nothing plays yet";
    AudioSource& source = speaker({0, 0, 2});
    source.clip = tone("hum", 440);
    source.loop = true;
    source.play();
    frames(1);
    EXPECT_GT(levels(heard()).left, 500);

    audio->setListenerVolume(0);
    EXPECT_LT(levels(heard()).left, kSilent) << "listener volume 0";
    audio->setListenerVolume(1);
    audio->paused(true);
    EXPECT_LT(levels(heard()).left, kSilent) << "paused";
    // The one-shot has a frequency of its own, so that after the pause it can be told from the 440
    // Hz loop.
    source.playOneShot(tone("click", 880));
    EXPECT_LT(levels(heard()).left, kSilent) << "a sound started while paused waits";
    audio->paused(false);
    // Both checks read the same block, since a second heard() would move the click further towards
    // its end.
    const std::vector<int16_t> back = heard();
    EXPECT_GT(strengthAt(back, 440), 100) << "the loop resumes";
    EXPECT_GT(strengthAt(back, 880), 100) << "the one-shot started while away sounds";

    source.stop();
    EXPECT_LT(levels(heard()).left, kSilent) << "stopped";
    // Played again first, because after stop() the silence would prove nothing about hiding the
    // object.
    source.play();
    source.gameObject().setActive(false);
    EXPECT_LT(levels(heard()).left, kSilent) << "hidden";
}

TEST_F(Loopback, APausedSourceIsSilentThroughTheApplicationsPauseAndCarriesOn) {
    AudioSource& source = speaker({0, 0, 2});
    source.clip = tone("walk", 440);
    source.loop = true;
    source.play();
    source.pause();
    EXPECT_LT(levels(heard()).left, kSilent) << "held";
    source.unPause();
    EXPECT_GT(levels(heard()).left, 500) << "carries on";
    audio->paused(true);
    // Pausing the source while the application is already paused checks that the two states are
    // kept apart: ending the application's pause must not restart this source.
    source.pause();
    audio->paused(false);
    EXPECT_LT(levels(heard()).left, kSilent) << "held through the application's pause";
    audio->paused(true);
    source.play();  // carries on, but only once the application is back
    EXPECT_LT(levels(heard()).left, kSilent) << "still away";
    audio->paused(false);
    EXPECT_GT(levels(heard()).left, 500) << "back";
}

TEST_F(Loopback, MonoSoundsComeFromTheirNodeInTheGamesLeftHandedSpace) {
    struct Case {
        const char* what;
        Vector3 source;
        float listenerYaw;  // degrees about +y; 0 faces +z
        int channels;
        int louder;  // -1 left, 1 right, 0 neither
    };
    // Facing +z, the left hand is at -x. A yaw of 90 turns the listener to face +x, which brings
    // +z to its left, so that case expects -1. Half a turn swaps the sides, so -x is then heard on
    // the right.
    const Case cases[] = {
        {"on the left (-x), facing +z", {-3, 0, 0}, 0, 1, -1},
        {"on the right (+x), facing +z", {3, 0, 0}, 0, 1, 1},
        {"ahead and left", {-2, 0, 4}, 0, 1, -1},
        {"on -x with the listener turned to face -z", {-3, 0, 0}, 180, 1, 1},
        {"on +z with the listener turned right to face +x", {0, 0, 3}, 90, 1, -1},
        {"a stereo clip far on the left", {-50, 0, 0}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        GameObject& ears = engine->createObject("Ears");
        ears.transform().setEulerAngles({0, c.listenerYaw, 0});
        audio->setListener(&ears.transform());
        AudioSource& source = speaker(c.source);
        source.clip = tone("hum", 440, 1, c.channels);
        source.loop = true;
        source.play();
        frames(1);
        const Levels heardAt = levels(heard());
        // A factor of two between the sides leaves no doubt about direction without fixing the
        // exact panning law.
        if (c.louder < 0) {
            EXPECT_GT(heardAt.left, 2 * heardAt.right) << c.what;
        } else if (c.louder > 0) {
            EXPECT_GT(heardAt.right, 2 * heardAt.left) << c.what;
        } else {
            EXPECT_NEAR(heardAt.left, heardAt.right, heardAt.left * 0.01) << c.what;
            EXPECT_GT(heardAt.left, 1000) << c.what << ": stereo is not attenuated by distance";
        }
        // A destroy takes effect when a frame runs, so the frame below is needed to keep this hum
        // out of the next case's measurement.
        engine->destroy(source.gameObject());
        engine->destroy(ears);
        frames(1);
    }
}

TEST_F(Loopback, TheSoundFollowsItsNodeAndFallsWithDistanceFromMinDistance) {
    AudioSource& source = speaker({3, 0, 0});
    source.clip = tone("hum", 440);
    source.loop = true;
    source.play();
    frames(1);
    const Levels right = levels(heard());
    EXPECT_GT(right.right, 2 * right.left);
    source.transform().setPosition({-3, 0, 0});
    frames(1);
    const Levels left = levels(heard());
    EXPECT_GT(left.left, 2 * left.right) << "moved to the left at the end of the frame";

    // Measures the summed level straight ahead of the listener, where neither side is favoured.
    // play() must come after minDistance is set.
    auto loudness = [&](float distance, float minDistance) {
        source.minDistance = minDistance;
        source.transform().setPosition({0, 0, distance});
        source.play();  // distances are read at play
        frames(1);
        const Levels at = levels(heard());
        return at.left + at.right;
    };
    // The reference is distance 1 with minDistance 1, a gain of 1. Distance 4 then gives 1 / 4,
    // and distance 10 with minDistance 10 gives 1 again.
    const double near = loudness(1, 1);
    EXPECT_NEAR(loudness(4, 1), near / 4, near * 0.05) << "minDistance / distance";
    EXPECT_NEAR(loudness(10, 10), near, near * 0.05) << "full volume within minDistance";
}

TEST_F(Loopback, WhatSoundsFollowsTheSourcesVolumeAtTheEndOfTheFrame) {
    AudioSource& source = speaker({0, 0, 1});
    source.clip = tone("music", 300);
    source.loop = true;
    source.play();
    // The scale multiplies the source's volume: 1 * 0.5 at first, then 0.5 * 0.5 = 0.25 once the
    // volume is halved, so both tones must drop by half.
    source.playOneShot(tone("alarm", 1200, 2), 0.5f);
    frames(1);
    const std::vector<int16_t> full = heard();
    source.volume = 0.5f;
    frames(1);
    const std::vector<int16_t> half = heard();
    EXPECT_NEAR(strengthAt(half, 300), strengthAt(full, 300) / 2, strengthAt(full, 300) * 0.05);
    EXPECT_NEAR(strengthAt(half, 1200), strengthAt(full, 1200) / 2, strengthAt(full, 1200) * 0.05)
        << "the one-shot keeps its scale of the source's volume";
}

TEST_F(Loopback, OneShotsOverlapEachOtherAndTheMainClip) {
    AudioSource& source = speaker({0, 0, 1});
    source.clip = tone("music", 300);
    source.loop = true;
    source.play();
    source.playOneShot(tone("shot", 1200));
    source.playOneShot(tone("step", 2000));
    frames(1);
    const std::vector<int16_t> mix = heard();
    for (double hertz : {300.0, 1200.0, 2000.0})
        EXPECT_GT(strengthAt(mix, hertz), 300) << hertz << " Hz";
    EXPECT_LT(strengthAt(mix, 700), 50) << "a frequency nobody plays";
    // The main clip and the two one-shots each count as one start.
    EXPECT_EQ(audio->soundsStarted(), 3u) << "what the runner's summary counts";
}

TEST_F(Loopback, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
    AudioSource& source = speaker({0, 0, 1});
    source.playOneShot(tone("first", 500, 2));
    // Counting from 1 leaves room for the one-shot already playing, so the loop exactly fills the
    // pool. The scale is low because equal tones started together add up: ten of them at 0.05
    // already make half of full volume.
    for (int i = 1; i < OpenAlAudio::kOneShotVoices; ++i)
        source.playOneShot(tone("busy", 1200, 2), 0.05f);
    EXPECT_GT(strengthAt(heard(), 500), 50) << "the pool holds all of them";
    source.playOneShot(tone("latest", 2000, 2));
    const std::vector<int16_t> mix = heard();
    EXPECT_GT(strengthAt(mix, 2000), 300) << "the newest one-shot sounds";
    EXPECT_LT(strengthAt(mix, 500), 5) << "in the voice of the oldest";
    EXPECT_GT(strengthAt(mix, 1200), 50) << "the others sound on";
}
