#pragma once
// The runner's --dump: a JSON picture of the run at its end, for tests, CI and anyone asking
// "what did the game do?". It holds the frame count and game time, the scene, the profile, the
// game's run state, the log, how many log lines and plays were dropped, the scene-wide state of
// each subsystem (the audio listener and its plays, the fog) under its name, and the scene tree:
// every object with its path, tag, layer, active flags, world position and rotation, and the
// visible state each component writes of itself (Component::describeState).
//
// Text that is not UTF-8 (a profile string kept as hex, a file name in a log line) is written
// with each bad byte as the four characters \xNN, so the dump always reads as JSON.

#include <string>
#include <string_view>

namespace kestrel {

class Engine;
struct GameHooks;

// Writes the dump to `path`; false when the file can't be written.
bool writeDump(const std::string& path, Engine& engine, const GameHooks& game);

// `text` itself when it is valid UTF-8; otherwise each byte outside a valid sequence becomes
// the four characters \xNN (lower-case hex).
std::string escapedUtf8(std::string_view text);

}  // namespace kestrel
