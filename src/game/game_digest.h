#pragma once
// The game's part of a frame's digest for recorded runs: what every soldier, civilian, vehicle
// and the player has left of their hit points, where each of them stands, and the run state.

#include "platform/app/state_digest.h"

namespace kestrel {
class Engine;
}

void digestGameState(kestrel::Engine& engine, kestrel::StateDigest& digest);
