#include "kits/markers/marker_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace kestrel {

MarkerPlacement placeMarker(const Camera& camera, Vector3 point, Vector2 screen, float margin) {
    MarkerPlacement placed;
    const Vector3 eye = camera.transform().position();
    placed.distance = glm::distance(eye, point);
    margin = std::clamp(margin, 0.0f, std::min(screen.x, screen.y) / 2);
    const Vector2 centre = screen / 2.0f;
    const Vector4 view = camera.viewMatrix() * Vector4(point, 1);

    Vector2 way;
    if (view.z > camera.nearClipPlane) {
        const Vector3 projected = camera.worldToScreenPoint(point, int(screen.x), int(screen.y));
        const Vector2 onScreen{projected.x, projected.y};
        if (onScreen.x >= margin && onScreen.x <= screen.x - margin && onScreen.y >= margin &&
            onScreen.y <= screen.y - margin) {
            placed.position = onScreen;
            placed.onScreen = true;
            return placed;
        }
        way = onScreen - centre;
    } else {
        // Behind (or beside) the lens: the camera's own right and up give the way, y flipped
        // for the screen.
        way = {view.x, -view.y};
    }
    if (glm::length(way) < 1e-6f) way = {0, 1};
    placed.arrowDegrees = glm::degrees(std::atan2(way.y, way.x));
    if (placed.arrowDegrees <= -180) placed.arrowDegrees += 360;  // -0 up or down: left is 180
    // Out along the way to the first side of the margin's rectangle it meets.
    const Vector2 half = centre - Vector2(margin);
    float reach = std::numeric_limits<float>::infinity();
    if (std::abs(way.x) > 0) reach = std::min(reach, half.x / std::abs(way.x));
    if (std::abs(way.y) > 0) reach = std::min(reach, half.y / std::abs(way.y));
    placed.position = centre + way * reach;
    return placed;
}

}  // namespace kestrel
