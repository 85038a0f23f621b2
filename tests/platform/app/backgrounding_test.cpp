// Going to the background: subsystems told, the profile saved, no frames, the first frame back
// capped; coming back twice or leaving twice counts once.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/app/backgrounding.h"
#include "platform/profile/profile_store.h"
#include "support/engine_fixture.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

struct PausedCalls final : Subsystem {
    explicit PausedCalls(std::vector<bool>& calls) : calls_(calls) {}
    std::string_view name() const override { return "recorder"; }
    void paused(bool paused) override { calls_.push_back(paused); }
    std::vector<bool>& calls_;
};

class BackgroundingTest : public testing::Test {
protected:
    BackgroundingTest() {
        std::ostringstream name;
        name << "kestrel-background-" << getpid() << ".profile";
        profilePath = fs::temp_directory_path() / name.str();
        EngineOptions options;
        options.echoLog = false;
        options.profilePath = profilePath.string();
        engine = std::make_unique<Engine>(options);
        engine->addSubsystem(std::make_unique<PausedCalls>(calls));
    }
    ~BackgroundingTest() override {
        engine.reset();
        fs::remove(profilePath);
    }
    fs::path profilePath;
    std::unique_ptr<Engine> engine;
    std::vector<bool> calls;
};

TEST_F(BackgroundingTest, LeavingPausesAndSavesAndTheFirstFrameBackIsCapped) {
    Backgrounding background(*engine);
    engine->profile().setInt("coins", 12);
    ASSERT_FALSE(fs::exists(profilePath));
    EXPECT_EQ(background.frameDelta(0.5), 0.5);  // a slow frame in the foreground is kept

    WindowEvents away;
    away.backgrounded = true;
    background.update(away);
    background.update(away);  // focus lost, then the app sent away: one pause
    EXPECT_TRUE(background.paused());
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_TRUE(fs::exists(profilePath));
    EXPECT_FALSE(engine->profile().dirty());

    WindowEvents back;
    back.resumed = true;
    background.update(back);
    background.update(back);
    EXPECT_FALSE(background.paused());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(background.frameDelta(30), Engine::kHeadlessFrame);
    EXPECT_EQ(background.frameDelta(0.02), 0.02);
}

}  // namespace
