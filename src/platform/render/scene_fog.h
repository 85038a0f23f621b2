#pragma once
// A scene's fog, written in its file: when the object is enabled it sets the render settings'
// fog (Engine::renderSettings), which game code may change afterwards.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class SceneFog final : public Behaviour {
public:
    bool fog = true;
    Color color{0.5f, 0.5f, 0.5f, 1};
    std::string mode = "exponential";  // "linear", "exponential" or "exponentialSquared"
    float density = 0.01f;             // exponential modes
    float startDistance = 0;           // linear
    float endDistance = 300;

    static void describe(Describe<SceneFog>& d);

protected:
    void onEnable() override;
};

}  // namespace kestrel
