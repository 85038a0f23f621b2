// Each device module picks its backend from EngineOptions::devices. Tests run headless; a device
// run whose backend this build lacks, or whose device can't be opened (no sound card), runs the
// headless one and says so once.

#include <gtest/gtest.h>

#include "platform/audio/headless_audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/headless_render_settings.h"

using namespace kestrel;

TEST(Backends, HeadlessByDefaultAndADeviceRunWithoutItsBackendSaysSoOnce) {
    const char* const lacks[] = {"no sound device"};
    for (Devices devices : {EngineOptions{}.devices, Devices::Real}) {
        const bool real = devices == Devices::Real;
        EngineOptions options;
        options.devices = devices;
        options.echoLog = false;
        Engine engine(options);
        EXPECT_EQ(engine.findSubsystem<AudioSystem>(), nullptr) << "made on first use only";
        AudioSystem& audio = engine.subsystem<AudioSystem>();
        EXPECT_EQ(&engine.subsystem<AudioSystem>(), &audio);
        // A machine with a sound card opens it; one without runs the headless backend.
        const bool soundCard = dynamic_cast<HeadlessAudio*>(&audio) == nullptr;
        EXPECT_TRUE(real || !soundCard) << "a headless run touches no sound card";
        EXPECT_NE(dynamic_cast<HeadlessRenderSettings*>(&engine.subsystem<RenderSettings>()),
                  nullptr);
        engine.runFrames(3);
        EXPECT_FALSE(engine.input().button("Fire1")) << "no source reports unless one is added";
        size_t said = 0;
        for (const LogLine& line : engine.log().lines())
            for (const char* lack : lacks)
                said += line.text.find(lack) != std::string::npos;
        EXPECT_EQ(said, real ? std::size(lacks) - soundCard : 0u)
            << (real ? "device run" : "headless run");
    }
}
