#pragma once
// The run state: static values that live for the whole run and survive scene loads (the chosen
// mission, the counters and flags of the mission in progress, the singletons). None is saved.

// Returns every run value to its value at application start.
void resetRunState();
