#pragma once
// Registers the mission controller, the HUD widgets and the ad manager they request ads from,
// by the names scene files use.

void registerMissionClasses();
