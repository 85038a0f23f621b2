#pragma once
// A camera: a perspective view from its node along its forward (+z). Cameras draw in ascending
// depth; the first clears to its colour, a later one with clearDepthOnly draws over what the
// earlier ones drew with a fresh depth buffer (a weapon camera over the world). Only objects
// whose layer is in the culling mask are drawn.

#include <glm/mat4x4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math_types.h"

namespace kestrel {

class Renderer;

class Camera final : public Behaviour {
public:
    // Held to their limits as the camera is enabled, with a line for each value out of them.
    float fieldOfView = 60;      // [Limits: 1..179] vertical, degrees
    float nearClipPlane = 0.3f;  // [Limits: 0.001..10000]
    float farClipPlane = 1000;   // [Limits: near + 0.01 .. 1000000]
    float depth = 0;
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    bool clearDepthOnly = false;
    int cullingMask = -1;  // bit n: layer n is drawn

    // Game space to the camera's own (x right, y up, z forward), and that to clip space.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // A world point in screen pixels from the top left, z its distance along the view; for a
    // screen of the given size.
    Vector3 worldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;
    bool draws(int layer) const { return (cullingMask >> layer) & 1; }

    static void describe(Describe<Camera>& d);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Renderer* renderer_ = nullptr;
};

// Turns `node` so that it faces the way `camera` looks (billboards, 3D text readable from it).
void faceCamera(Transform& node, const Transform& camera);

// Keeps its object facing the renderer's main camera, after every other late hook has moved it.
// With a target set it faces the way that object looks instead; a turn speed above 0 turns it
// there at that many degrees per second rather than at once.
class FaceCamera final : public Behaviour {
public:
    Ref<GameObject> target;
    float turnSpeed = 0;

    static void describe(Describe<FaceCamera>& d) {
        d.field("target", &FaceCamera::target).field("turnSpeed", &FaceCamera::turnSpeed);
    }

protected:
    void onLateFrame() override;
};

}  // namespace kestrel
