#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/value_limits.h"

namespace kestrel {

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearColor", &Camera::clearColor)
        .field("clearDepthOnly", &Camera::clearDepthOnly)
        .field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() {
    // Past these the projection divides by nothing or overflows, and the frame is the clear
    // colour alone; a negative field of view turns the world upside down.
    fieldOfView = heldWithin(*this, "camera", fieldOfView, {"fieldOfView", 1, 179, true, 60});
    nearClipPlane =
        heldWithin(*this, "camera", nearClipPlane, {"nearClipPlane", 0.001f, 10000, true, 0.3f});
    farClipPlane = heldWithin(*this, "camera", farClipPlane,
                              {"farClipPlane", nearClipPlane + 0.01f, 1e6f, true, 1000});
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->add(*this);
}

void Camera::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

glm::mat4 Camera::viewMatrix() const {
    // The camera's node without scale: its inverse takes world points into the camera's axes.
    glm::mat4 world = glm::translate(glm::mat4(1), transform().position()) *
                      glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Left-handed: +z is in front of the camera, as in the game's space.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const {
    Vector4 view = viewMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix(float(screenWidth) / float(screenHeight)) * view;
    Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(screenWidth), (0.5f - ndc.y * 0.5f) * float(screenHeight),
            view.z};
}

void faceCamera(Transform& node, const Transform& camera) {
    node.setRotation(camera.rotation());
}

void FaceCamera::onLateFrame() {
    const Transform* view = nullptr;
    if (GameObject* object = target.get())
        view = &object->transform();
    else if (Camera* main = engine().subsystem<Renderer>().mainCamera())
        view = &main->transform();
    if (!view) return;
    if (turnSpeed <= 0) {
        faceCamera(transform(), *view);
        return;
    }
    transform().setRotation(math::rotateTowards(transform().rotation(), view->rotation(),
                                                turnSpeed * engine().time().deltaTime()));
}

}  // namespace kestrel
