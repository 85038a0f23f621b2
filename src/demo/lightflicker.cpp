/*
 * Samples noise at a fixed row and the current time and blends the two intensity limits by it.
 */
#include "demo/lightflicker.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

using namespace kestrel;

void Lightflicker::onStart() {
    randomintensity = engine().random().range(0.0f, 6.0f);
}

void Lightflicker::onFrame() {
    mylight = gameObject().getComponent<Light>();
    if (!mylight) return;
    // The clamp keeps the intensity within its limits; with the defaults 0.25 gives 1.
    const float n = std::clamp(perlinNoise(randomintensity, engine().time().time()), 0.0f, 1.0f);
    mylight->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * n;
}
