/*
 * Saves a run as a header plus one record per frame, and checks a later run against such a
 * recording. Both ends call digestState after the engine has run a frame, so they measure the same
 * state at the same moment. The recorder adds the input, the frame's length and the run values
 * that changed. The replayer is used in order: applyTo before the engine is made, start before the
 * first scene opens, then afterFrame once per frame. Its next_ index ties input to checking, as it
 * picks both the input a frame reads and the record that frame is compared with.
 */
#include "platform/app/run_recording.h"

#include <cinttypes>
#include <cstdio>

#include "platform/adsdk/ad_sdk.h"
#include "platform/app/content_version.h"
#include "platform/app/run_condition.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/profile/profile_store.h"

namespace kestrel {
namespace {

// The recorded input as the game's one source: each frame reports what that frame read.
class ReplayInput final : public InputSource {
public:
    ReplayInput(const std::vector<RecordedFrame>& frames, const long& playing)
        : frames_(frames), playing_(playing) {}
    void poll(const InputFrame&, RawInput& into) override {
        // Past the last recorded frame the input is left as it was passed in.
        if (playing_ < long(frames_.size())) into = frames_[size_t(playing_)].input;
    }

private:
    // Both references point into the RunReplayer, which must stay at the same address and outlive
    // the engine's use of this source. Advancing next_ there is what moves this source to the next
    // frame.
    const std::vector<RecordedFrame>& frames_;
    const long& playing_;
};

std::string hash16(uint64_t value) {
    // Sixteen hex digits and the terminator need 17 bytes.
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
    return buffer;
}

}  // namespace

StateDigest digestState(Engine& engine, const GameHooks& game) {
    StateDigest digest;
    // A subsystem the engine does not have adds nothing to the digest.
    if (const auto* physics = engine.findSubsystem<PhysicsWorld>())
        physics->digestBodies(digest.positions);
    if (const auto* navigation = engine.findSubsystem<NavigationWorld>())
        navigation->digestAgents(digest.positions);
    for (CharacterController* character : engine.findObjectsOfType<CharacterController>())
        digest.positions.addPlace(character->transform().position(),
                                  character->transform().rotation());
    // The game may add to positions as well as to its own parts; without this hook, hitPoints and
    // runState keep their defaults.
    if (game.digestState) game.digestState(engine, digest);
    digest.gameTime = engine.time().timeAsDouble();
    digest.timeScale = engine.time().timeScale();
    return digest;
}

bool RunRecorder::start(const Options& options, Engine& engine, const GameHooks& game,
                        std::string& error) {
    // Only the pointer is kept, so the hooks must outlive the recorder.
    game_ = &game;
    Recording header;
    header.seed = options.seed;
    header.build = buildIdentity();
    header.scene = options.scene;
    header.width = options.width;
    header.height = options.height;
    header.touchControls = options.touchControls;
    header.mouseIsFinger = options.mouseIsFinger;
    header.runValues = options.runValues;
    const AdSdk& ads = engine.subsystem<AdSdk>();
    header.ads = formatAdsOption(ads.config(), ads.viewer());
    header.profile = engine.profile().entries();
    ContentVersion content = contentVersion(engine.contentDir());
    header.contentHash = content.hash;
    header.contentFiles = std::move(content.files);
    // The baseline for the first frame's changes. RunReplayer::start takes its own at the same
    // point, after the command line's run values are set and before the game's started hook.
    if (game.runState) values_ = game.runState();
    runStateHash_ = digestState(engine, game).runState.value();
    return writer_.open(options.recordPath, header, error);
}

void RunRecorder::afterFrame(Engine& engine, double delta) {
    // Cleared every frame, so one that changes no run value is written with an empty list.
    changed_.clear();
    const StateDigest digest = digestState(engine, *game_);
    // The values are read, by name, only in a frame that changed them: most frames change none.
    if (game_->runState && digest.runState.value() != runStateHash_) {
        runStateHash_ = digest.runState.value();
        std::vector<RunValue> now = game_->runState();
        // Values are compared by place in the list. From a=1, b=2 to a=1, b=3 only b is kept; with
        // a new n in front, all three are, which does no harm because the replayer stores them by
        // name.
        for (size_t i = 0; i < now.size(); ++i)
            if (i >= values_.size() || values_[i].name != now[i].name ||
                values_[i].value != now[i].value)
                changed_.push_back(now[i]);
        values_ = std::move(now);
    }
    writer_.writeFrame(delta, engine.input().state(), digest, changed_);
}

// Options not set here keep what the command line gave. With 600 recorded frames, asking for 100
// plays 100, while asking for 900 or for no number plays 600.
void RunReplayer::applyTo(Options& options) const {
    options.seed = recording_.seed;
    options.scene = recording_.scene;
    options.width = recording_.width;
    options.height = recording_.height;
    options.touchControls = recording_.touchControls;
    options.mouseIsFinger = recording_.mouseIsFinger;
    options.runValues = recording_.runValues;
    // Read when the file was (readRecording refuses settings this build cannot read).
    std::string refused;
    if (!recording_.ads.empty()) options.ads = parseAdsOption(recording_.ads, refused);
    // The recorded frames are the run: it ends with them, or earlier when asked.
    options.frames = options.frames ? std::min(*options.frames, frames()) : frames();
}

bool RunReplayer::start(Engine& engine, const GameHooks& game, std::string& error) {
    game_ = &game;
    const ContentVersion now = contentVersion(engine.contentDir());
    // Checked first, so a refused replay has changed neither the profile nor the input.
    if (now.hash != recording_.contentHash) {
        ContentVersion recorded{recording_.contentHash, recording_.contentFiles};
        error = "it was recorded on other content (" + contentChanges(recorded, now) +
                "), so it would not replay the same run: record it again";
        return false;
    }
    // The run starts from the recorded profile, held in memory: a replay never writes the
    // player's own.
    ProfileStore& profile = engine.profile();
    // Emptied first, so that no entry outside the recording can steer the run.
    profile.deleteAll();
    for (const ProfileEntry& entry : recording_.profile) {
        switch (entry.type) {
            case ProfileValueType::Int:
                profile.setInt(entry.key, entry.intValue);
                break;
            case ProfileValueType::Float:
                profile.setFloat(entry.key, entry.floatValue);
                break;
            case ProfileValueType::String:
                profile.setString(entry.key, entry.stringValue);
                break;
        }
    }
    // Recorded frames carry only changes, so the map needs the starting values for afterFrame to
    // lay them over.
    if (game.runState)
        for (RunValue& value : game.runState())
            recordedValues_[value.name] = value.value;
    engine.input().addSource(std::make_unique<ReplayInput>(recording_.frames, next_));
    return true;
}

bool RunReplayer::afterFrame(Engine& engine) {
    // Needs next_ below frames(), which the frame budget set by applyTo ensures.
    const RecordedFrame& frame = recording_.frames[size_t(next_)];
    const RecordedDigest replayed = recordedDigest(digestState(engine, *game_));
    const RecordedDigest& recorded = frame.digest;
    // Done before the comparison, so that runStateDifference sees the recorded values as of this
    // very frame.
    for (const RunValue& value : frame.changedValues)
        recordedValues_[value.name] = value.value;
    if (replayed == recorded) {
        // Advances only on a match: next_ is thus also the count of matching frames, and after a
        // mismatch it still names the frame that diverged, counted from 0.
        ++next_;
        return true;
    }
    // The first part that differs, in the order a player would look for it.
    std::string differs;
    if (recorded.positions != replayed.positions)
        differs = "the positions differ (recorded " + hash16(recorded.positions) + ", replayed " +
                  hash16(replayed.positions) + ")";
    else if (recorded.hitPoints != replayed.hitPoints)
        differs = "the hit points differ (recorded " + hash16(recorded.hitPoints) + ", replayed " +
                  hash16(replayed.hitPoints) + ")";
    else if (recorded.runState != replayed.runState)
        differs = runStateDifference();
    else if (recorded.gameTime != replayed.gameTime)
        differs = "the game time differs (recorded " + std::to_string(recorded.gameTime) +
                  " s, replayed " + std::to_string(replayed.gameTime) + " s)";
    else
        differs = "the time scale differs (recorded " + formatShortest(recorded.timeScale) +
                  ", replayed " + formatShortest(replayed.timeScale) + ")";
    char at[64];
    // This is the replayed run's clock, which may itself be what differs.
    std::snprintf(at, sizeof at, " at %.2f s of game time", engine.time().timeAsDouble());
    divergence_ = "frame " + std::to_string(next_) + at + ": " + differs;
    if (recording_.build != buildIdentity())
        divergence_ += " (it was recorded by a build of " + recording_.build + ", this one is of " +
                       buildIdentity() + ")";
    return false;
}

std::string RunReplayer::runStateDifference() const {
    if (game_->runState)
        for (const RunValue& value : game_->runState()) {
            auto found = recordedValues_.find(value.name);
            if (found == recordedValues_.end())
                return "run value " + value.name + " was not in the recorded run";
            // The variants compare type before value, so an int 3 and a float 3 count as
            // different.
            if (found->second != value.value)
                return "run value " + value.name + " differs (recorded " +
                       shownRunValue(found->second) + ", replayed " + shownRunValue(value.value) +
                       ")";
        }
    // Reached when the game lists no run values, or when each one listed equals its recorded value
    // although the hashes differ.
    return "the run state differs";
}

}  // namespace kestrel
