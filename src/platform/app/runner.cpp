#include "platform/app/runner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/adsdk/ad_sdk.h"
#include "platform/app/dump.h"
#include "platform/app/options.h"
#include "platform/app/run_condition.h"
#include "platform/app/run_recording.h"
#include "platform/app/window_loop.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/scene_list.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/user_data_folder.h"

namespace kestrel {
namespace {

// Ctrl-C or a terminate request ends the run like a quit from the game: the frame in progress
// finishes, the profile is saved and the dump written.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) {
    stopRequested = 1;
}

// Options that name files and folders, checked before the engine starts so a wrong one costs no
// run: a folder where a file belongs, or the other way round.
bool pathsFit(const Options& options, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (!options.contentDir.empty() && !fs::is_directory(options.contentDir, ignored)) {
        error = "--content " + options.contentDir +
                (fs::exists(options.contentDir, ignored) ? ": is a file; give the content folder"
                                                         : ": no such folder");
        return false;
    }
    const std::pair<const char*, const std::string*> files[] = {{"--input", &options.inputPath},
                                                                {"--profile", &options.profilePath},
                                                                {"--dump", &options.dumpPath}};
    for (const auto& [option, path] : files)
        if (!path->empty() && fs::is_directory(*path, ignored)) {
            error = std::string(option) + " " + *path + ": is a folder; give a file";
            return false;
        }
    return true;
}

// A --scene that names nothing there is to open: no scene of the list by name or build index, and
// no file. That is a mistyped argument rather than a scene that failed to load.
bool namesNoScene(const SceneList& list, const std::string& scene) {
    if (list.byName(scene)) return false;
    const bool digits = scene.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        const SceneEntry* entry = nullptr;
        for (const SceneEntry& each : list.entries())
            if (std::to_string(each.index) == scene) entry = &each;
        return entry == nullptr;
    }
    std::error_code ignored;
    return !std::filesystem::is_regular_file(scene, ignored);
}

// "0 Splash, 1 MainMenu, ..., 10 \"Firing Range\"": names holding a space quoted, as a shell
// needs them.
std::string sceneChoices(const SceneList& list) {
    std::string text;
    for (const SceneEntry& entry : list.entries()) {
        const bool quoted = entry.name.find(' ') != std::string::npos;
        text += (text.empty() ? "" : ", ") + std::to_string(entry.index) + " " +
                (quoted ? "\"" + entry.name + "\"" : entry.name);
    }
    return text.empty() ? "none (the scene list is empty)" : text;
}

// "1 log line", "2 log lines": a count and its noun as the summary line shows them.
std::string counted(size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The run-state values that differ from the snapshot taken at the start of the run.
std::string changesSince(const std::vector<RunValue>& start, const GameHooks& game) {
    if (!game.runState) return "";
    std::string changes;
    for (const RunValue& now : game.runState()) {
        auto before = std::find_if(start.begin(), start.end(),
                                   [&](const RunValue& v) { return v.name == now.name; });
        if (before != start.end() && before->value == now.value) continue;
        changes += (changes.empty() ? "" : ", ") + now.name + " " +
                   (before == start.end() ? "" : shownRunValue(before->value) + " -> ") +
                   shownRunValue(now.value);
    }
    return changes;
}

// Every sound started in the run, as the headless audio's record counts them (kept and dropped).
size_t soundsStarted(const Engine& engine) {
    const auto* audio = engine.findSubsystem<AudioSystem>();
    return audio ? audio->soundsStarted() : 0;
}

// Headless frames advance a fixed 1/60 s, as fast as they run, until the budget is spent (none:
// until the game quits or Ctrl-C). A run with no end says now and then that it is alive, and how
// to end it.
// `steps` may give each frame's length and end the run after a frame.
void runHeadlessFrames(Engine& engine, long budget, const FrameSteps& steps) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kProgressEvery = std::chrono::seconds(5);
    auto nextProgress = Clock::now() + kProgressEvery;
    if (budget < 0)
        std::fprintf(stderr, "kestrel: running until the game quits; Ctrl-C ends the run\n");
    for (long frame = 0;
         (budget < 0 || frame < budget) && !engine.quitRequested() && !stopRequested; ++frame) {
        const std::optional<double> given = steps.delta ? steps.delta(frame) : std::nullopt;
        const double delta = given.value_or(Engine::kHeadlessFrame);
        engine.runFrame(delta);
        if (steps.after && steps.after(delta)) break;
        if (budget < 0 && Clock::now() >= nextProgress) {
            nextProgress += kProgressEvery;
            std::fprintf(stderr, "kestrel: %ld frames, %.1f s of game time (Ctrl-C ends the run)\n",
                         engine.time().frameCount(), engine.time().timeAsDouble());
        }
    }
}

}  // namespace

int runKestrel(int argc, char** argv, const GameHooks& game) {
    std::string error;
    std::optional<Options> parsed =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        // The help is named by the command as it was run, which works from where the user stands.
        std::fprintf(stderr, "kestrel: %s (%s --help lists the options)\n", error.c_str(),
                     argc > 0 ? argv[0] : "kestrel");
        return kExitBadArgument;
    }
    if (!parsed->help && !pathsFit(*parsed, error)) {
        std::fprintf(stderr, "kestrel: %s\n", error.c_str());
        return kExitBadArgument;
    }
    Options& options = *parsed;
    if (options.help) {
        std::fputs(optionsHelp(), stdout);
        return 0;
    }
    std::unique_ptr<RunReplayer> replayer;
    if (!options.replayPath.empty()) {
        std::optional<Recording> recording = readRecording(options.replayPath, error);
        if (!recording) {
            std::fprintf(stderr, "kestrel: --replay %s\n", error.c_str());
            return kExitBadArgument;
        }
        if (recording->cut)
            std::fprintf(stderr,
                         "kestrel: --replay %s: the recording is cut short (no end line); "
                         "replaying its %zu whole frames\n",
                         options.replayPath.c_str(), recording->frames.size());
        if (recording->build != buildIdentity())
            std::fprintf(stderr,
                         "kestrel: --replay %s: recorded by a build of %s, this one is of %s: "
                         "floats may round otherwise, and the run drift\n",
                         options.replayPath.c_str(), recording->build.c_str(),
                         buildIdentity().c_str());
        replayer = std::make_unique<RunReplayer>(std::move(*recording));
        replayer->applyTo(options);
    }
    if (game.registerClasses) game.registerClasses();
    if (game.resetRunState) game.resetRunState();
    for (const auto& [name, value] : options.runValues) {
        const std::string why =
            game.setRunValue ? game.setRunValue(name, value) : "the game sets no run values";
        if (!why.empty()) {
            std::fprintf(stderr, "kestrel: --run-value %s=%s: %s\n", name.c_str(), value.c_str(),
                         why.c_str());
            return kExitBadArgument;
        }
    }
    const std::vector<RunValue> startState =
        game.runState ? game.runState() : std::vector<RunValue>{};
    std::vector<RunCondition> until;
    for (const std::string& text : options.untilConditions) {
        std::optional<RunCondition> condition = parseRunCondition(text, error);
        if (condition) error = runConditionFault(*condition, startState);
        if (!condition || !error.empty()) {
            std::fprintf(stderr, "kestrel: --until %s: %s\n", text.c_str(), error.c_str());
            return kExitBadArgument;
        }
        until.push_back(*condition);
    }
    std::string heldCondition;
    const std::function<bool()> stop = until.empty() ? std::function<bool()>{} : [&] {
        const std::vector<RunValue> now = game.runState();
        for (const RunCondition& condition : until)
            if (runConditionHolds(condition, now)) {
                heldCondition = condition.text;
                return true;
            }
        return false;
    };

    EngineOptions engineOptions;
    engineOptions.devices = options.headless ? Devices::Headless : Devices::Real;
    engineOptions.contentDir = options.contentDir;
    engineOptions.seed = options.seed;
    engineOptions.profilePath =
        options.profilePath.empty() ? defaultProfilePath() : options.profilePath;
    // A replay runs on the recorded profile, in memory (see RunReplayer::start).
    if (replayer) engineOptions.profilePath.clear();
    // The window comes first: the engine's renderer draws into its context.
    std::string noWindow;
    std::unique_ptr<Window> window = openWindowFor(options, noWindow);
    engineOptions.devices = window ? Devices::Real : Devices::Headless;
    Engine engine(engineOptions);
    engine.makeCurrent();
    engine.log().openFile(userDataFolder() + "/kestrel.log");
    // The profile is read at start, so what was wrong with its file is told before play begins.
    engine.profile();
    DeviceInput* devices = startDevices(engine, options, window.get(), noWindow);
    // Before the recorder starts: a recording keeps the ads' settings as the run has them.
    if (options.ads) engine.subsystem<AdSdk>().configure(*options.ads);
    if (replayer && !replayer->start(engine, game, error)) {
        std::fprintf(stderr, "kestrel: --replay %s: %s\n", options.replayPath.c_str(),
                     error.c_str());
        return kExitBadArgument;
    }
    std::unique_ptr<RunRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = std::make_unique<RunRecorder>();
        if (!recorder->start(options, engine, game, error)) {
            std::fprintf(stderr, "kestrel: %s\n", error.c_str());
            return kExitBadArgument;
        }
    }
    if (game.started) game.started(engine);
    bool diverged = false;
    FrameSteps steps;
    if (replayer)
        steps.delta = [&](long frame) -> std::optional<double> {
            return frame < replayer->frames() ? std::optional(replayer->delta(frame))
                                              : std::nullopt;
        };
    steps.after = [&](double delta) {
        if (recorder) recorder->afterFrame(engine, delta);
        if (replayer && !replayer->afterFrame(engine)) {
            diverged = true;
            return true;
        }
        return stop && stop();
    };

    if (!options.inputPath.empty()) {
        auto script = std::make_unique<ScriptedInput>();
        if (!script->addTimelineFile(options.inputPath, &engine.log())) return kExitBadArgument;
        engine.input().addSource(std::move(script));
    }

    if (options.bot) {
        std::unique_ptr<InputSource> bot = game.makeBot ? game.makeBot(engine) : nullptr;
        if (!bot) {
            std::fprintf(stderr, "kestrel: --bot: this game has no autoplay bot\n");
            return kExitBadArgument;
        }
        engine.input().addSource(std::move(bot));
    }

    Status opened = engine.openScene(options.scene.empty() ? "0" : options.scene);
    int exitCode = opened ? 0 : kExitSceneFailed;
    if (!opened && !options.scene.empty() && namesNoScene(engine.sceneList(), options.scene)) {
        std::fprintf(stderr, "kestrel: --scene %s: the scenes are %s\n", options.scene.c_str(),
                     sceneChoices(engine.sceneList()).c_str());
        exitCode = kExitBadArgument;
    }
    if (opened) {
        // Headless frames advance a fixed 1/60 s so that a seed and an input give one run.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        const long budget = options.frames.value_or(-1);
        Status screenshot = Status::success();
        if (window) {
            screenshot = runWindowFrames(engine, *window, devices, options, stopRequested, steps);
        } else {
            runHeadlessFrames(engine, budget, steps);
            screenshot = screenshotAfterHeadless(engine, options, noWindow);
        }
        if (!screenshot) {
            engine.log().error(screenshot.message());
            exitCode = kExitBadArgument;
        }
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    if (recorder && !recorder->finish()) {
        std::fprintf(stderr, "kestrel: --record %s: the recording could not be written whole\n",
                     options.recordPath.c_str());
        if (!exitCode) exitCode = kExitBadArgument;
    }
    if (replayer && opened) {
        if (diverged) {
            std::printf("kestrel: --replay %s: the run diverged from its recording at %s\n",
                        options.replayPath.c_str(), replayer->divergence().c_str());
            exitCode = kExitDiverged;
        } else {
            std::printf("kestrel: --replay %s: %s replayed, each matching its recorded digest\n",
                        options.replayPath.c_str(),
                        counted(size_t(replayer->framesMatched()), "frame").c_str());
        }
    }
    // An orderly exit keeps what the player did, as the store promises.
    if (engine.profile().dirty()) (void)engine.profile().save();
    if (!heldCondition.empty())
        std::printf("kestrel: --until %s held at %.2f s of game time\n", heldCondition.c_str(),
                    engine.time().timeAsDouble());
    // The dump is written before the summary, so the summary can say where it went.
    const bool dumped = !options.dumpPath.empty() && writeDump(options.dumpPath, engine, game);
    if (!options.dumpPath.empty() && !dumped)
        std::fprintf(stderr, "kestrel: cannot write the dump to %s\n", options.dumpPath.c_str());
    if (opened) {
        const std::string changes = changesSince(startState, game);
        const std::string where = dumped ? ", the dump in " + options.dumpPath : "";
        std::printf(
            "kestrel: %s of \"%s\", %.2f s of game time, %s played, %s (%s)%s; %s%s\n",
            counted(size_t(engine.time().frameCount()), "frame").c_str(),
            engine.activeScene()->name().c_str(), engine.time().timeAsDouble(),
            counted(soundsStarted(engine), "sound").c_str(),
            counted(engine.log().lines().size() + engine.log().droppedLines(), "log line").c_str(),
            counted(engine.log().count(LogLevel::Error), "error").c_str(), where.c_str(),
            changes.empty() ? "the run state did not change" : "run state: ", changes.c_str());
    }
    if (!options.dumpPath.empty() && !dumped) return exitCode ? exitCode : kExitBadArgument;
    return exitCode;
}

}  // namespace kestrel
