#pragma once
// Registers the NPC kit's classes by name, for scene files.

void registerNpcClasses();
