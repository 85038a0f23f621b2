#pragma once
// Text in the world: one line (or several, split at '\n') in the built-in bitmap font, centred
// on its node, in its node's plane (x right, y up), readable from behind its forward. Printable
// ASCII; anything else shows as '?'.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class Renderer;

class TextMesh final : public Behaviour {
public:
    std::string text;
    Color color{1, 1, 1, 1};     // alpha blends it with what is behind
    float characterSize = 0.5f;  // [Limits: > 0] height of a line, units

    static void describe(Describe<TextMesh>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Renderer* renderer_ = nullptr;
};

}  // namespace kestrel
