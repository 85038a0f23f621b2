#include "platform/app/runner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/options.h"
#include "platform/app/window_loop.h"
#include "platform/core/engine.h"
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

nlohmann::json dumpOf(Engine& engine, const GameHooks& game) {
    nlohmann::json profile = nlohmann::json::array();
    for (const ProfileEntry& entry : engine.profile().entries()) {
        nlohmann::json item{{"key", entry.key}};
        switch (entry.type) {
            case ProfileValueType::Int:
                item["type"] = "int", item["value"] = entry.intValue;
                break;
            case ProfileValueType::Float:
                item["type"] = "float", item["value"] = entry.floatValue;
                break;
            case ProfileValueType::String:
                item["type"] = "string", item["value"] = entry.stringValue;
                break;
        }
        profile.push_back(item);
    }
    nlohmann::json state = nlohmann::json::object();
    if (game.runState)
        for (const RunValue& value : game.runState())
            std::visit([&](const auto& v) { state[value.name] = v; }, value.value);
    nlohmann::json log = nlohmann::json::array();
    for (const LogLine& line : engine.log().lines())
        log.push_back({{"level", logLevelName(line.level)}, {"text", line.text}});
    Scene* scene = engine.activeScene();
    return {{"frames", engine.time().frameCount()},
            {"scene", {{"name", scene->name()}, {"buildIndex", scene->buildIndex()}}},
            {"profile", profile},
            {"runState", state},
            {"log", log}};
}

bool writeDump(const std::string& path, const nlohmann::json& dump) {
    std::ofstream file(path);
    file << dump.dump(2) << "\n";
    return bool(file);
}

}  // namespace

int runKestrel(int argc, char** argv, const GameHooks& game) {
    std::string error;
    std::optional<Options> parsed =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "kestrel: %s\n", error.c_str());
        return 1;
    }
    Options& options = *parsed;
    if (options.help) {
        std::fputs(optionsHelp(), stdout);
        return 0;
    }
    if (game.registerClasses) game.registerClasses();
    if (game.resetRunState) game.resetRunState();

    EngineOptions engineOptions;
    engineOptions.contentDir = options.contentDir;
    engineOptions.seed = options.seed;
    engineOptions.profilePath =
        options.profilePath.empty() ? defaultProfilePath() : options.profilePath;
    // The window comes first: the engine's renderer draws into its context.
    std::string noWindow;
    std::unique_ptr<Window> window = openWindowFor(options, noWindow);
    engineOptions.devices = window ? Devices::Real : Devices::Headless;
    Engine engine(engineOptions);
    engine.log().openFile(userDataFolder() + "/kestrel.log");
    startDevices(engine, options, window.get(), noWindow);

    if (!options.inputPath.empty()) {
        auto script = std::make_unique<ScriptedInput>();
        if (!script->addTimelineFile(options.inputPath, &engine.log())) return 1;
        engine.input().addSource(std::move(script));
    }

    Status opened = engine.openScene(options.scene.empty() ? "0" : options.scene);
    int exitCode = opened ? 0 : 2;
    if (opened) {
        // Headless frames advance a fixed 1/60 s so that a seed and an input give one run.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        long budget = options.frames.value_or(-1);
        Status screenshot = Status::success();
        if (window) {
            screenshot = runWindowFrames(engine, *window, options, stopRequested);
        } else {
            for (long frame = 0;
                 (budget < 0 || frame < budget) && !engine.quitRequested() && !stopRequested;
                 ++frame)
                engine.runFrame(Engine::kHeadlessFrame);
            screenshot = screenshotAfterHeadless(engine, options);
        }
        if (!screenshot) {
            engine.log().error(screenshot.message());
            exitCode = 1;
        }
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    // An orderly exit keeps what the player did, as the store promises.
    if (engine.profile().dirty()) (void)engine.profile().save();
    if (opened)
        std::printf("kestrel: %ld frames of \"%s\", %.2f s of game time, %zu log lines\n",
                    engine.time().frameCount(), engine.activeScene()->name().c_str(),
                    engine.time().time(), engine.log().lines().size());
    if (!options.dumpPath.empty() && !writeDump(options.dumpPath, dumpOf(engine, game))) {
        std::fprintf(stderr, "kestrel: cannot write the dump to %s\n", options.dumpPath.c_str());
        return exitCode ? exitCode : 1;
    }
    return exitCode;
}

}  // namespace kestrel
