// What a source sounds: main clip and one-shots, restarts, hiding, and the listener's volume.

#include "platform/audio/audio_source.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_system.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace kestrel;

namespace {

AudioClipRef tone(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 1000,
                                       std::vector<int16_t>(size_t(seconds * 1000), 0));
}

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
    EXPECT_FLOAT_EQ(engine->audio().history().back().volume, 0.5f);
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
    engine->runSeconds(2);
    EXPECT_TRUE(source.isPlaying()) << "a looping clip sounds on through a pause";
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "a hidden source plays nothing";
}

TEST_F(Sources, NegativeOneShotScaleIsSilenceNotInversion) {
    source.playOneShot(tone("click", 0.1f), -2);
    EXPECT_EQ(engine->audio().history().back().volume, 0.0f);
}

TEST_F(Sources, ClipsLoadFromContentByPlainNameOnly) {
    Status status = Status::success();
    AudioClipRef clip = engine->audio().clip("switch", status);
    ASSERT_TRUE(clip) << status.message();
    EXPECT_GT(clip->length(), 0.05f);
    for (const char* bad : {"../build.json", "/etc/passwd", "nosuchsound", ""}) {
        EXPECT_EQ(engine->audio().clip(bad, status), nullptr) << bad;
        EXPECT_FALSE(status.ok()) << bad;
    }
}

TEST(AudioClip, BadFilesNameTheFault) {
    TempFolder folder;
    const std::string file = folder.file("kestrel-bad.wav");
    for (std::string bytes :
         {std::string(""), std::string("RIFF\x04\0\0\0WAVE", 12), std::string("not a sound")}) {
        std::ofstream(file, std::ios::binary) << bytes;
        Status status = Status::success();
        EXPECT_EQ(AudioClip::load(file, "bad", status), nullptr);
        EXPECT_NE(status.message().find("kestrel-bad.wav"), std::string::npos) << status.message();
    }
}

TEST_F(Sources, ListenerVolumeIsClampedToTheUnitRange) {
    engine->audio().setListenerVolume(3);
    EXPECT_EQ(engine->audio().listenerVolume(), 1.0f);
    engine->audio().setListenerVolume(-1);
    EXPECT_EQ(engine->audio().listenerVolume(), 0.0f);
}
