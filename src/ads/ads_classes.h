#pragma once
// Registers the classes of src/ads/ by name, so scene files can make them.
void registerAdsClasses();
