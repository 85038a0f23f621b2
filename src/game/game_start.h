#pragma once
// What the game does once the engine is up, before its first scene: the player's settings are
// read from the profile and put in force.

namespace kestrel {
class Engine;
}

void startGame(kestrel::Engine& engine);
