// Opening the system's sound device: a machine with a sound card opens it, one without runs
// silent and says why; either way the game writes one line of its own and nothing of OpenAL's or
// ALSA's reaches stderr.

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace kestrel;

TEST(SoundDevice, OpeningItPrintsNothingOfTheLibrariesOwnAndLogsOneLine) {
    EngineOptions options;
    options.devices = Devices::Real;
    options.echoLog = false;
    Engine engine(options);
    testing::internal::CaptureStderr();
    AudioSystem& audio = engine.subsystem<AudioSystem>();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "") << "the sound libraries printed on their own";

    std::vector<std::string> said;
    for (const LogLine& line : engine.log().lines())
        if (line.text.starts_with("audio:")) said.push_back(line.text);
    ASSERT_EQ(said.size(), 1u);
    if (dynamic_cast<HeadlessAudio*>(&audio)) {
        // Without a sound card: the line gives a reason (ALSA's own first words, where it spoke).
        EXPECT_NE(said[0].find("no sound device could be opened ("), std::string::npos) << said[0];
        EXPECT_EQ(said[0].find("()"), std::string::npos) << said[0];
    } else {
        EXPECT_NE(said[0].find("sound device \""), std::string::npos) << said[0];
    }
}
