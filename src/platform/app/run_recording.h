#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "run_recording.h is private to its module: include platform/app/runner.h instead"
#endif
// --record and --replay: the runner's two ends of a recording (recording.h). The recorder writes
// what each frame read and the digest it left; the replayer feeds the recorded input back as the
// game's only input source, steps each frame by its recorded length, and stops at the first frame
// whose digest or run values differ from the recording's, saying what differs.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/options.h"
#include "platform/app/recording.h"
#include "platform/app/runner.h"
#include "platform/app/state_digest.h"

namespace kestrel {

class Engine;

// The digest of the frame just run: the platform's part (bodies, characters, agents, the clock)
// and the game's.
StateDigest digestState(Engine& engine, const GameHooks& game);

class RunRecorder {
public:
    // Writes the header: the run's options, the profile as the engine opened it and the
    // content's version. False with `error` set when the file can't be written.
    bool start(const Options& options, Engine& engine, const GameHooks& game, std::string& error);
    // Records the frame just run, which advanced `delta` real seconds.
    void afterFrame(Engine& engine, double delta);
    bool finish() { return writer_.finish(); }

private:
    RecordingWriter writer_;
    const GameHooks* game_ = nullptr;
    std::vector<RunValue> values_;  // as of the last frame that changed them
    uint64_t runStateHash_ = 0;
    std::vector<RunValue> changed_;
};

class RunReplayer {
public:
    explicit RunReplayer(Recording recording) : recording_(std::move(recording)) {}

    // The options the recording ran with, over those given (which only say how to show it).
    void applyTo(Options& options) const;
    // Checks the content against the recording's, gives the engine the recorded profile and
    // makes the recorded input its only source. False with `error` set when the content differs.
    bool start(Engine& engine, const GameHooks& game, std::string& error);

    long frames() const { return long(recording_.frames.size()); }
    // The compiler of the build that made the recording ("gcc 12.2.0").
    const std::string& recordedBuild() const { return recording_.build; }
    bool cut() const { return recording_.cut; }
    // The recorded length of frame `frame` (counted from 0 in this run).
    double delta(long frame) const { return recording_.frames[size_t(frame)].delta; }
    // Checks the frame just run against the recording; false, with `divergence()` saying what
    // differs, at the first frame that does not match.
    bool afterFrame(Engine& engine);
    const std::string& divergence() const { return divergence_; }
    long framesMatched() const { return next_; }

private:
    // Which run value differs from the recorded run's, by name.
    std::string runStateDifference() const;

    Recording recording_;
    const GameHooks* game_ = nullptr;
    long next_ = 0;  // the frame being played
    std::map<std::string, decltype(RunValue::value)> recordedValues_;
    std::string divergence_;
};

}  // namespace kestrel
