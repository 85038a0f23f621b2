#pragma once
// Registers the marker kit's classes by name, for scene files.

void registerMarkerClasses();
