#pragma once
// Where an objective marker sits on screen for a world point seen from a camera. A point in
// front of the camera and inside the screen (less a margin) gets its marker on it; any other
// point (off to a side, above, below or behind the camera) gets its marker on the margin's
// rectangle, on the line from the screen's centre toward where the point lies, with an arrow
// pointing that way. A point behind the camera projects mirrored through the lens, so its way is
// taken from where it lies around the camera instead: behind and to the right points right; one
// straight behind points down, as in "turn round".

#include "platform/core/math_types.h"

namespace kestrel {

class Camera;

struct MarkerPlacement {
    Vector2 position{0, 0};  // the marker's centre, screen pixels from the top left, y down
    bool onScreen = false;   // false: clamped to the edge, with the arrow
    float arrowDegrees = 0;  // the way to the point on screen, (-180, 180]: 0 right, 90 down
    float distance = 0;      // from the camera to the point, metres
};

// For a screen of `screen` pixels; `margin` pixels keep a clamped marker clear of the edge
// (at most half the screen's smaller side).
MarkerPlacement placeMarker(const Camera& camera, Vector3 point, Vector2 screen, float margin);

}  // namespace kestrel
