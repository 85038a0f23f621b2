#pragma once
// The kestrel runner: parses the command line, makes the engine with its backends, loads the
// first scene and runs the frame loop until the game quits or the frame budget is spent.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/app/state_digest.h"

namespace kestrel {

class Engine;
class InputSource;

// A run-state value of the game, for --dump.
struct RunValue {
    std::string name;
    std::variant<bool, int, float, std::string> value;
};

// What the game plugs into the runner.
struct GameHooks {
    std::function<void()> registerClasses;
    std::function<void()> resetRunState;              // application start
    std::function<std::vector<RunValue>()> runState;  // for --dump
    // For --run-value NAME=VALUE: sets one run value, returns why it could not (empty: set).
    std::function<std::string(const std::string& name, const std::string& value)> setRunValue;
    // For --bot: the game's autoplay player, an input source that plays through the same axes
    // and buttons as a person would; none when the game has no bot.
    std::function<std::unique_ptr<InputSource>(Engine& engine)> makeBot;
    // For --record and --replay: adds the game's part of a frame's digest (what its damageable
    // things have left and where they stand) to what the platform digests.
    std::function<void(Engine& engine, StateDigest& digest)> digestState;
    // The engine is made, its devices are up and its profile is read, before the first scene
    // loads: the game takes up what the player chose (the settings) for the whole run.
    std::function<void(Engine& engine)> started;
};

// The process exit codes. Every wrong argument gives the same one, whichever it is: an unknown
// option, a bad value, a scene that is not there, or a file named by an option that can't be read
// or written (a recording, a timeline, the dump, the screenshot).
constexpr int kExitBadArgument = 1;
// A scene that is there but could not be loaded (its content is at fault).
constexpr int kExitSceneFailed = 2;
// A replay whose run diverged from its recording.
constexpr int kExitDiverged = 3;

// Parses the command line and runs the game; returns one of the exit codes above, 0 on a normal
// end.
int runKestrel(int argc, char** argv, const GameHooks& game);

}  // namespace kestrel
