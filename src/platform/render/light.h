#pragma once
// A light: "directional" (a sun: only its rotation matters, it shines along its forward) or
// "point" (from its position, fading to nothing at its range). One directional light casts the
// scene's shadow; the renderer lights each frame with the sun and the nearest point lights.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class Renderer;

class Light final : public Behaviour {
public:
    std::string type = "point";  // "directional" or "point"
    // Held to their limits as the light is enabled, with a line for each value out of them.
    Color color{1, 1, 1, 1};   // [Limits: 0..100 each]
    float intensity = 1;       // [Limits: 0..100]
    float range = 10;          // [Limits: 0 (left out)..100000] point lights
    bool shadows = false;      // directional lights
    float shadowStrength = 1;  // [Limits: 0..1] 1: a shadow keeps only the ambient light

    bool directional() const { return type == "directional"; }

    static void describe(Describe<Light>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Renderer* renderer_ = nullptr;
};

}  // namespace kestrel
