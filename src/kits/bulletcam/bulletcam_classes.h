#pragma once
// Registers the bullet camera kit's classes by name, for scene files.

void registerBulletcamClasses();
