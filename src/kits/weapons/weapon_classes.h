#pragma once
// Registers the weapon kit's classes by name, for scene files.

void registerWeaponClasses();
