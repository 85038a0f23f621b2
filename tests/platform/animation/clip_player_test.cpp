// The clip player's rules: play by name, layers, wrap modes, cross-fades, queues, stops, the
// animation step's place in the frame, time scale 0, and plays around hiding.

#include "platform/animation/clip_player.h"

#include <filesystem>
#include <fstream>

#include "platform/animation/animation_world.h"
#include "support/engine_fixture.h"
#include "support/fixture_file.h"

using namespace kestrel;

namespace {

// Builds a shared clip from a name, a length in seconds and a wrap mode. Callers that give no mode
// get Once, so such a clip ends by itself.
AnimationClipRef clipOf(const char* name, float length, WrapMode mode = WrapMode::Once) {
    return std::make_shared<AnimationClip>(name, length, mode);
}

// A fixture with one ClipPlayer that holds a clip for each wrap mode, plus "Wave" on layer 1 to
// show what crosses layers. Tests ask for plays, stops or fades, move game time on with step(),
// then read clip states. Checks made with no step in between show what takes effect at once.
class Clips : public EngineTest {
protected:
    Clips() : player(engine->createObject("Soldier").addComponent<ClipPlayer>()) {
        player.addClip(clipOf("Idle", 1.0f, WrapMode::Loop));
        player.addClip(clipOf("Fire", 0.5f));
        player.addClip(clipOf("Hold", 0.5f, WrapMode::ClampForever));
        player.addClip(clipOf("Swing", 0.5f, WrapMode::PingPong));
        player.addClip(clipOf("Wave", 0.4f), "Wave", 1);  // another layer
        frames(1);  // past the first frame, whose delta is one fixed step
    }
    // One frame of `seconds` of game time.
    void step(float seconds) { engine->runFrame(seconds); }
    // The state is dereferenced unchecked, so the name must be that of a clip already added.
    float timeOf(const char* name) { return player.state(name)->time; }

    ClipPlayer& player;
};

}  // namespace

TEST_F(Clips, PlayByNameAnswersWhetherTheClipExists) {
    EXPECT_FALSE(player.play("Run"));
    EXPECT_FALSE(player.play()) << "no default clip";
    EXPECT_TRUE(player.play("Idle"));
    EXPECT_TRUE(player.isPlaying("Idle"));
    EXPECT_FALSE(player.isPlaying("Fire"));
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(Clips, APlayStopsItsLayerOrEverythingButNeverRewindsItself) {
    player.play("Wave");
    player.play("Idle");
    // Moves Idle off 0, so that the rewind checked below can be seen.
    step(0.25f);
    player.play("Fire");
    EXPECT_FALSE(player.isPlaying("Idle")) << "same layer";
    EXPECT_EQ(timeOf("Idle"), 0) << "a stopped clip is rewound";
    EXPECT_TRUE(player.isPlaying("Wave")) << "another layer plays on";
    step(0.1f);
    player.play("Fire");
    EXPECT_NEAR(timeOf("Fire"), 0.1f, 1e-5f) << "playing again does not rewind";
    // Wave has run at most 0.35 s of its 0.4 s, so it is StopAll that ends it and not its own
    // length.
    player.play("Idle", PlayMode::StopAll);
    EXPECT_FALSE(player.isPlaying("Wave"));
    EXPECT_FALSE(player.isPlaying("Fire"));
}

TEST_F(Clips, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        const char* clip;
        float after;
        bool playing;
        float time;
        float sampled;  // where in the clip the pose is taken
    } cases[] = {
        {"Fire", 0.3f, true, 0.3f, 0.3f},   // Once, midway
        {"Fire", 0.6f, false, 0, 0},        // Once: stops and rewinds at its end
        {"Idle", 1.5f, true, 1.5f, 0.5f},   // Loop runs on, sampled within one pass
        {"Hold", 0.9f, true, 0.5f, 0.5f},   // ClampForever holds its end and keeps playing
        {"Swing", 0.7f, true, 0.7f, 0.3f},  // PingPong comes back from its end
    };
    for (const Case& c : cases) {
        // Stopping rewinds, so each case starts from 0. Without it the second Fire case would
        // carry on from 0.3 s, since play does not rewind a clip that is already playing.
        player.stop();
        player.play(c.clip);
        // Cuts the time into frames of at most 0.1 s, so 0.7 s takes seven. The 1e-6 limit keeps a
        // rounding remainder from adding a tiny extra frame.
        for (float left = c.after; left > 1e-6f; left -= 0.1f)
            step(std::min(0.1f, left));
        EXPECT_EQ(player.isPlaying(c.clip), c.playing) << c.clip << " after " << c.after;
        EXPECT_NEAR(timeOf(c.clip), c.time, 1e-4f) << c.clip << " after " << c.after;
        // The sampled time is folded into the clip while the state's time may run on. Swing at 0.7
        // s is 0.2 s past its 0.5 s end, so its pose is taken at 0.5 - 0.2 = 0.3 s. Idle at 1.5 s
        // is halfway through its second pass, at 0.5 s.
        EXPECT_NEAR(player.state(c.clip)->sampleTime(), c.sampled, 1e-4f) << c.clip;
    }
}

TEST_F(Clips, StopAllRewindsEveryClipAndStopByNameOne) {
    player.play("Idle");
    player.play("Wave");
    step(0.2f);
    player.stop("Wave");
    EXPECT_FALSE(player.isPlaying("Wave"));
    EXPECT_TRUE(player.isPlaying("Idle"));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(timeOf("Idle"), 0);
}

TEST_F(Clips, CrossFadeBlendsInAndStopsTheFadedOut) {
    player.play("Idle");
    player.crossFade("Fire", 0.2f);
    // The fade moves with the frames, so before the first step the new clip has no weight.
    EXPECT_EQ(player.state("Fire")->weight, 0);
    step(0.1f);
    // After 0.1 s of a 0.2 s fade both clips stand at half weight.
    EXPECT_NEAR(player.state("Fire")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(player.state("Idle")->weight, 0.5f, 1e-4f);
    EXPECT_TRUE(player.isPlaying("Idle")) << "still fading out";
    step(0.1f);
    EXPECT_NEAR(player.state("Fire")->weight, 1, 1e-4f);
    // The fade is complete at 0.2 s, and the clip that faded out is stopped and rewound, as an
    // explicit stop would do.
    EXPECT_FALSE(player.isPlaying("Idle"));
    EXPECT_EQ(timeOf("Idle"), 0);
}

TEST_F(Clips, AQueuedClipWaitsForItsLayerToFinish) {
    player.play("Fire");
    player.playQueued("Idle");
    step(0.3f);
    EXPECT_FALSE(player.isPlaying("Idle"));
    // Fire is 0.5 s long and this step brings the total to 0.6 s. It ends within the frame, and
    // Idle must be playing by the end of that same frame.
    step(0.3f);
    EXPECT_FALSE(player.isPlaying("Fire"));
    EXPECT_TRUE(player.isPlaying("Idle"));
    // Empties the layer, so the next queued clip has nothing to wait for and starts without a
    // frame.
    player.stop();
    player.playQueued("Fire");
    EXPECT_TRUE(player.isPlaying("Fire")) << "nothing playing: starts at once";
}

TEST_F(Clips, ClipsAdvanceAfterTheFrameHooksAndFreezeAtTimeScaleZero) {
    // Starts the clip from onFrame and reads its time in onLateFrame, which places the animation
    // step between the two hooks.
    struct Starter : Behaviour {
        ClipPlayer* player = nullptr;
        // No clip time is negative here, so -1 would show that the late hook never ran.
        float seenInLateFrame = -1;
        void onFrame() override {
            if (!player->isPlaying("Idle")) player->play("Idle");
        }
        void onLateFrame() override { seenInLateFrame = player->state("Idle")->time; }
    };
    auto& starter = engine->createObject("Starter").addComponent<Starter>();
    // Both hooks dereference this pointer, so it must be set before the next frame runs.
    starter.player = &player;
    step(0.1f);
    EXPECT_NEAR(starter.seenInLateFrame, 0.1f, 1e-5f)
        << "a clip started in onFrame has advanced by the late frame hooks";
    engine->time().setTimeScale(0);
    step(0.1f);  // the new scale applies from the next frame
    // Read only after the frame that still ran at the old scale, so that frame's advance is not
    // taken for a failure to freeze.
    float frozen = timeOf("Idle");
    engine->runFrames(30);
    EXPECT_EQ(timeOf("Idle"), frozen);
}

TEST_F(Clips, APlayAroundHidingIsCancelledOrWaitsForTheShow) {
    // hidden in the same frame: the play never happens
    player.play("Idle");
    // No frame runs between the play and the hide, which is what cancels the play.
    player.gameObject().setActive(false);
    EXPECT_FALSE(player.isPlaying("Idle"));
    // asked for while hidden: starts when shown again
    step(0.1f);
    player.play("Fire");
    EXPECT_FALSE(player.isPlaying("Fire"));
    step(0.1f);
    player.gameObject().setActive(true);
    EXPECT_TRUE(player.isPlaying("Fire"));
    // The time spent hidden is not caught up: the clip starts from 0 at the show.
    EXPECT_EQ(timeOf("Fire"), 0);
    // playing before the hide, on an earlier frame: kept, and frozen while hidden
    step(0.1f);
    player.gameObject().setActive(false);
    step(0.1f);
    player.gameObject().setActive(true);
    EXPECT_TRUE(player.isPlaying("Fire"));
    // Only the visible 0.1 s counts. Had the hidden frame advanced the clip, this would read 0.2.
    EXPECT_NEAR(timeOf("Fire"), 0.1f, 1e-5f);
}

TEST_F(Clips, TheDefaultClipPlaysWhenShown) {
    auto& object = engine->createObject("Guard");
    object.setActive(false);
    auto& guard = object.addComponent<ClipPlayer>();
    // Set while the object is hidden, so that showing it is what starts the clip. No frame is run
    // before the check.
    guard.clip = clipOf("Stand", 2.0f, WrapMode::Loop);
    object.setActive(true);
    EXPECT_TRUE(guard.isPlaying("Stand"));
    // With a default clip set, play() without a name succeeds, unlike on the fixture's own player.
    EXPECT_TRUE(guard.play());
}

// Clip files under content/animations/, read through scene fields.
class ClipFiles : public testing::Test {
protected:
    ClipFiles() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("kestrel-clips-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "animations/soldier");
        std::ofstream(root / "build.json") << R"({"scenes": []})";
        write("soldier/Run", R"({"length": 0.8, "wrapMode": "Loop"})");
        write("soldier/Fire", R"({"length": 0.25})");
        write("soldier/Bad", R"({"length": -1})");
        write("soldier/Odd", R"({"length": 1, "wrapMode": "Sideways"})");
        write("soldier/Broken", R"({"length": )");
        // Found by fuzzing: a length above 0 as a double is 0 as the clip's float.
        write("soldier/Vanishing", fixtureFile("bad/animation_clip/length-below-a-float.json"));
        // Run state is reset before the engine is built, so the new engine does not start from
        // what an earlier test left.
        resetRunState();
        EngineOptions options;
        options.echoLog = false;
        options.contentDir = root.string();
        engine = std::make_unique<Engine>(options);
    }
    ~ClipFiles() override {
        // The engine goes first, so it is no longer there when its content folder is deleted.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // Takes a name relative to animations/ without its extension. The stream does not create
    // folders, so the subfolder must exist already. It is a temporary, so the file is flushed and
    // closed when the statement ends.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "animations" / (name + ".json")) << text;
    }
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(ClipFiles, SceneFieldsNameClipFilesAndBadOnesLeaveTheFieldEmpty) {
    Status opened = engine->openSceneText(R"({"objects": [{"name": "Soldier", "components": [
        {"type": "ClipPlayer", "fields": {"clip": "soldier/Run",
                                          "clips": ["soldier/Fire", "soldier/Bad"]}}]}]})",
                                          "soldier.json");
    // A bad clip file does not fail the scene: opening succeeds, and the fault shows up only in
    // the log.
    ASSERT_TRUE(opened.ok()) << opened.message();
    auto* player = engine->find("Soldier")->getComponent<ClipPlayer>();
    ASSERT_TRUE(player->clip);
    // The clip is named after the last part of its path, not the whole "soldier/Run".
    EXPECT_EQ(player->clip->name(), "Run");
    EXPECT_FLOAT_EQ(player->clip->length(), 0.8f);
    EXPECT_EQ(player->clip->wrapMode(), WrapMode::Loop);
    EXPECT_TRUE(player->isPlaying("Run")) << "plays automatically";
    // The good entry is added even though its neighbour in the list is refused.
    EXPECT_NE(player->state("Fire"), nullptr);
    EXPECT_TRUE(engine->log().contains("soldier/Bad.json: /length: -1 is not within"));
}

TEST_F(ClipFiles, BadClipFilesSayWhatIsWrong) {
    struct Case {
        const char* name;
        const char* says;
    } cases[] = {
        {"soldier/Missing", "soldier/Missing.json: cannot read file"},
        {"soldier/Odd", "/wrapMode: \"Sideways\" is not one of"},
        {"soldier/Broken", "not valid JSON"},
        {"soldier/Vanishing", "/length: 5.1e-109 is not within 0 < length <= 3600"},
        {"../secrets", "not a clip name under animations/"},
        {"soldier/.hidden", "not a clip name under animations/"},
    };
    // Asks the loader directly, so each reason comes back in a Status instead of being searched
    // for in the log.
    auto& world = engine->subsystem<AnimationWorld>();
    for (const Case& c : cases) {
        // A new status for each case, so a message left by the previous one cannot satisfy the
        // check.
        Status status = Status::success();
        EXPECT_EQ(world.clip(c.name, status), nullptr) << c.name;
        EXPECT_NE(status.message().find(c.says), std::string::npos)
            << c.name << ": " << status.message();
    }
}
