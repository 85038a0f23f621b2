#pragma once
// Registers every class of the game (and the platform's) by name, for scene files. Idempotent.
void registerGameClasses();
