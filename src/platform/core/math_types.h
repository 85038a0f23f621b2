#pragma once
// The engine's value types. The game's space is left-handed, y up, z forward, x right; angles at
// the API are degrees. GLM's quaternion algebra already rotates the way that space expects (+90°
// about y turns forward into right), so these are GLM's own types; only the OpenGL backend
// converts handedness, at its own edge.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kestrel {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z; identity is Quaternion(1, 0, 0, 0)
using Matrix4 = glm::mat4;     // column-major; m[3] is the translation column

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace kestrel
