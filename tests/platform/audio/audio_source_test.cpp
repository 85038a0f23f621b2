// What a source sounds: main clip and one-shots, restarts, hiding, and the listener's volume.

#include "platform/audio/audio_source.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio/headless_audio.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace kestrel;

namespace {

// Plays made-up clips through an AudioSource and reads the outcome in two places: nowPlaying and
// isPlaying tell what sounds at this moment, while the headless audio's history records each start
// with its clip, volume and object. Engine time has to be run forward for a clip to end. The clips
// made here are silent mono at 1000 samples a second, so 0.1 s is 100 samples and only name and
// length matter. Later tests cover which sources the system lists, and how PlayHistory keeps its
// newest entries when it overflows or its limit changes.
AudioClipRef tone(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 1000,
                                       std::vector<int16_t>(size_t(seconds * 1000), 0));
}

// The engine comes from the base class, which is constructed first, so the source can be made in
// the initializer list. The fixture holds only a reference to it.
class Sources : public EngineTest {
protected:
    Sources() : source(engine->createObject("Speaker").addComponent<AudioSource>()) {}
    AudioSource& source;
};

}  // namespace

TEST_F(Sources, OneShotsLayerOverTheMainClipAndEndWithTheirLength) {
    source.clip = tone("music", 1.0f);
    source.play();
    source.playOneShot(tone("click", 0.1f), 0.5f);
    EXPECT_EQ(source.nowPlaying(), (std::vector<std::string>{"music", "click"}));
    EXPECT_FLOAT_EQ(headlessAudio(*engine).history().back().volume, 0.5f);
    // At 0.5 s the 0.1 s click is over and the music is halfway; the 0.6 s that follow take it
    // past its 1 s end.
    engine->runSeconds(0.5);
    EXPECT_EQ(source.nowPlaying(), std::vector<std::string>{"music"});
    engine->runSeconds(0.6);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sources, AudioIgnoresTheTimeScaleAndHidingSilencesIt) {
    source.clip = tone("music", 0.5f);
    source.loop = true;
    source.play();
    engine->time().setTimeScale(0);
    // Two seconds are four lengths of the clip, so only looping on a clock that ignores the zero
    // time scale keeps it sounding.
    engine->runSeconds(2);
    EXPECT_TRUE(source.isPlaying()) << "a looping clip sounds on through a pause";
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "a hidden source plays nothing";
}

TEST_F(Sources, PauseHoldsTheClockAndPlayCarriesOnUnlessTheClipChanged) {
    // This is a reference to the live record, so its size and last entry follow the plays made
    // further down.
    const PlayHistory& heard = headlessAudio(*engine).history();
    source.clip = tone("walk", 1.0f);
    source.play();
    engine->runSeconds(0.5);
    source.pause();
    EXPECT_FALSE(source.isPlaying()) << "held is not playing";
    EXPECT_TRUE(source.nowPlaying().empty());
    engine->runSeconds(3);
    source.play();
    EXPECT_EQ(heard.size(), 1u) << "playing a held source carries on, it starts nothing";
    // The clip has now used 0.5 + 0.4 s of its 1 s. Had the 3 s hold counted, it would have ended
    // long ago.
    engine->runSeconds(0.4);
    EXPECT_TRUE(source.isPlaying()) << "the clock stood still while held: 0.1 s left";
    source.pause();
    source.playOneShot(tone("grunt", 0.2f));
    EXPECT_TRUE(source.isPlaying()) << "a one-shot started while held sounds";
    EXPECT_EQ(source.nowPlaying(), std::vector<std::string>{"grunt"});
    source.unPause();
    // The main clip is listed before the one-shot although the grunt was started while the walk
    // was held.
    EXPECT_EQ(source.nowPlaying(), (std::vector<std::string>{"walk", "grunt"}));
    source.pause();
    source.clip = tone("run", 1.0f);
    source.play();
    EXPECT_EQ(heard.back().clip, "run") << "a new clip starts from the beginning";
    // Long enough to outlast the 0.2 s grunt and short enough to stay inside the 1 s run, which
    // leaves one name.
    engine->runSeconds(0.3);
    EXPECT_EQ(source.nowPlaying(), std::vector<std::string>{"run"});
}

TEST_F(Sources, NegativeOneShotScaleIsSilenceNotInversion) {
    source.playOneShot(tone("click", 0.1f), -2);
    EXPECT_EQ(headlessAudio(*engine).history().back().volume, 0.0f);
}

TEST_F(Sources, ClipsLoadFromContentByPlainNameOnly) {
    Status status = Status::success();
    AudioClipRef clip = engine->subsystem<AudioSystem>().clip("switch", status);
    ASSERT_TRUE(clip) << status.message();
    EXPECT_GT(clip->length(), 0.05f);
    // Names with folder parts must not reach files outside the sounds, and an unknown name must
    // give null with a failed status instead of an empty clip.
    for (const char* bad : {"../build.json", "/etc/passwd", "nosuchsound", ""}) {
        EXPECT_EQ(engine->subsystem<AudioSystem>().clip(bad, status), nullptr) << bad;
        EXPECT_FALSE(status.ok()) << bad;
    }
}

TEST(AudioClip, BadFilesNameTheFault) {
    TempFolder folder;
    const std::string file = folder.file("kestrel-bad.wav");
    // The second entry needs its explicit length of 12 because of the zero bytes inside; it is a
    // well-formed outer header with no chunks after it.
    for (std::string bytes :
         {std::string(""), std::string("RIFF\x04\0\0\0WAVE", 12), std::string("not a sound")}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load reads it.
        std::ofstream(file, std::ios::binary) << bytes;
        Status status = Status::success();
        EXPECT_EQ(AudioClip::load(file, "bad", status), nullptr);
        EXPECT_NE(status.message().find("kestrel-bad.wav"), std::string::npos) << status.message();
    }
}

TEST_F(Sources, ListenerVolumeIsClampedToTheUnitRange) {
    engine->subsystem<AudioSystem>().setListenerVolume(3);
    EXPECT_EQ(engine->subsystem<AudioSystem>().listenerVolume(), 1.0f);
    engine->subsystem<AudioSystem>().setListenerVolume(-1);
    EXPECT_EQ(engine->subsystem<AudioSystem>().listenerVolume(), 0.0f);
}

namespace {

// Plays its object's source when enabled, as a weapon sounds when it is drawn.
class PlaysOnEnable final : public Behaviour {
public:
    void onEnable() override {
        gameObject().getComponent<AudioSource>()->playOneShot(tone("draw", 0.1f));
    }
};

}  // namespace

TEST_F(Sources, SourcesAreInTheSystemWhileTheirObjectIsLive) {
    AudioSystem& audio = engine->subsystem<AudioSystem>();
    GameObject& other = engine->createObject("Other");
    other.setActive(false);
    // Adding a source to an inactive object does not list it; only activation does, as the next
    // two checks show.
    AudioSource& second = other.addComponent<AudioSource>();
    EXPECT_EQ(audio.sources(), std::vector<AudioSource*>{&source});
    other.setActive(true);
    source.gameObject().setActive(false);
    EXPECT_EQ(audio.sources(), std::vector<AudioSource*>{&second});
    engine->destroy(second);
    // The list is read after a frame has run, so the destroyed source has had its chance to leave.
    // The first source is still hidden, hence an empty list.
    frames(1);
    EXPECT_TRUE(audio.sources().empty());
}

TEST_F(Sources, AHookOfTheSameObjectFindsItsSourceReadyToPlay) {
    GameObject& weapon = engine->createObject("Weapon");
    // The object is switched off while it is put together, so that both components come alive in
    // the single activation below.
    weapon.setActive(false);
    weapon.addComponent<PlaysOnEnable>();  // before the source in component order
    weapon.addComponent<AudioSource>();
    weapon.setActive(true);
    ASSERT_FALSE(headlessAudio(*engine).history().empty());
    EXPECT_EQ(headlessAudio(*engine).history().back().clip, "draw");
}

TEST_F(Sources, TheRecordKeepsTheNewestPlaysAndCountsTheDroppedOnes) {
    HeadlessAudio& audio = headlessAudio(*engine);
    // Five plays against a limit of 3 drop a and b. Index 0 is then the oldest entry kept, not the
    // first ever played.
    audio.setHistoryLimit(3);
    for (const char* name : {"a", "b", "c", "d", "e"})
        source.playOneShot(tone(name, 0.1f));
    ASSERT_EQ(audio.history().size(), 3u);
    EXPECT_EQ(audio.history()[0].clip, "c");
    EXPECT_EQ(audio.history().back().clip, "e");
    EXPECT_EQ(audio.history().dropped(), 2u);
    EXPECT_EQ(audio.history()[2].sourceObject, "Speaker");
}

TEST(PlayHistory, KeepsTheNewestUpToItsLimitOldestFirst) {
    struct Case {
        size_t limit;
        int plays;
        size_t shrinkTo;  // 0: the limit stays
        std::vector<std::string> kept;
        size_t dropped;
    };
    // The dropped count adds overflow and shrinking: with limit 4, six plays lose 0 and 1, and
    // shrinking to 2 loses 2 and 3, which makes 4.
    const Case cases[] = {
        {4, 0, 0, {}, 0},
        {4, 3, 0, {"0", "1", "2"}, 0},
        {4, 4, 0, {"0", "1", "2", "3"}, 0},
        {4, 5, 0, {"1", "2", "3", "4"}, 1},
        {4, 11, 0, {"7", "8", "9", "10"}, 7},  // wrapped more than twice
        {1, 3, 0, {"2"}, 2},
        {4, 6, 2, {"4", "5"}, 4},  // shrinking a wrapped record keeps its newest
        {4, 2, 3, {"0", "1"}, 0},  // shrinking above the size drops nothing
    };
    for (const Case& c : cases) {
        PlayHistory history(c.limit);
        for (int i = 0; i < c.plays; ++i)
            history.add({"Speaker", std::to_string(i), 1, true, double(i)});
        if (c.shrinkTo) history.setLimit(c.shrinkTo);
        std::vector<std::string> kept;
        for (const PlayRecord& play : history.entries())
            kept.push_back(play.clip);
        EXPECT_EQ(kept, c.kept) << c.limit << " " << c.plays;
        EXPECT_EQ(history.dropped(), c.dropped) << c.limit << " " << c.plays;
        // An empty record has no last entry, so back() is asked only when something was kept.
        if (!kept.empty()) {
            EXPECT_EQ(history.back().clip, kept.back());
        }
    }
}

TEST(PlayHistory, GrowingTheLimitKeepsTheWrappedOrder) {
    PlayHistory history(2);
    for (int i = 0; i < 3; ++i)
        history.add({"Speaker", std::to_string(i), 1, true, 0});
    // The record holds 1 and 2 here, having already wrapped once. Growing must put them in order
    // before the next play is added, or 3 could land between them.
    history.setLimit(3);
    history.add({"Speaker", "3", 1, true, 0});
    std::vector<std::string> kept;
    for (size_t i = 0; i < history.size(); ++i)
        kept.push_back(history[i].clip);
    EXPECT_EQ(kept, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(history.dropped(), 1u);
}

TEST_F(Sources, PlayOnAwakeSoundsTheFirstTimeTheObjectIsLiveOnly) {
    // Both sources ask to play on awake, but only Radio's object is active when the scene opens,
    // so one play is expected.
    openScene(R"({"name": "s", "objects": [
        {"name": "Radio", "components": [{"type": "AudioSource",
            "fields": {"clip": "switch", "playOnAwake": true}}]},
        {"name": "Later", "active": false, "components": [{"type": "AudioSource",
            "fields": {"clip": "switch", "playOnAwake": true}}]}]})");
    const PlayHistory& heard = headlessAudio(*engine).history();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.back().sourceObject, "Radio");
    GameObject* radio = engine->find("Radio");
    radio->setActive(false);
    radio->setActive(true);
    EXPECT_EQ(heard.size(), 1u) << "showing it again is no new awakening";
    // Later is the last root in the scene text, so back() picks it. This is its first activation,
    // which is why it sounds now.
    engine->activeScene()->roots().back()->setActive(true);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.back().sourceObject, "Later");
}
