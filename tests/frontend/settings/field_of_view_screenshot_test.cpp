// The view settings, seen: the same moment of the Firing Range drawn through kestrel's GL
// path at 50 and at 90 degrees. The wide picture holds the narrow one in its middle, smaller by
// the ratio of the two views' tangents, so the narrow picture matches the wide one scaled about
// the centre by that ratio far better than it matches it unscaled.

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/profile/profile_store.h"
#include "platform/render/screenshot_fixture.h"

namespace {

using namespace screenshot_support;
using kestrel::Vector3;

constexpr int kWidth = 640, kHeight = 360;

class FieldOfViewSetting : public Screenshot {
protected:
    // The Firing Range's first second drawn with these settings in a profile of its own.
    Picture at(float degrees, float resolution = 1, int shadowMap = 2048) {
        const std::string path = (folder / ("profile-" + std::to_string(shots) + ".dat")).string();
        kestrel::Log log;
        kestrel::ProfileStore profile(log);
        profile.open(path);
        profile.setFloat("settings.fieldOfView", degrees);
        profile.setFloat("settings.resolutionScale", resolution);
        profile.setInt("settings.shadowMap", shadowMap);
        EXPECT_TRUE(profile.save());
        return shoot("Firing Range", kWidth, kHeight, "--profile '" + path + "'", 60);
    }
};

// Mean colour distance between the narrow picture and the wide one scaled by `zoom` about the
// centre, over the world left of the middle (clear of the gun on the right, the crosshair in the
// middle and the HUD's corners).
float mismatch(const Picture& narrow, const Picture& wide, float zoom) {
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    float total = 0;
    int samples = 0;
    for (float dy = -kHeight / 5.0f; dy <= kHeight / 5.0f; dy += 3)
        for (float dx = -kWidth / 2.5f; dx <= -kWidth / 12.0f; dx += 3) {
            const Vector3 a = narrow.at({cx + dx, cy + dy, 0});
            const Vector3 b = wide.at({cx + dx / zoom, cy + dy / zoom, 0});
            total += std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
            ++samples;
        }
    return total / float(samples);
}

TEST_F(FieldOfViewSetting, TheWideViewHoldsTheNarrowOneShrunkByTheRatioOfTheirTangents) {
    const Picture narrow = at(50);
    const Picture wide = at(90);
    ASSERT_EQ(narrow.width, kWidth);
    ASSERT_EQ(wide.width, kWidth);
    const float zoom = std::tan(45 * 3.14159265f / 180) / std::tan(25 * 3.14159265f / 180);
    const float scaled = mismatch(narrow, wide, zoom);
    const float unscaled = mismatch(narrow, wide, 1);
    EXPECT_GT(unscaled, 8) << "the two settings draw different pictures";
    EXPECT_LT(scaled, 0.5f * unscaled) << "scaled " << scaled << ", unscaled " << unscaled;
}

// The cheapest picture: half the resolution scaled up, the smallest shadow map. The same scene
// from the same eye, only coarser.
TEST_F(FieldOfViewSetting, ALowerResolutionAndSmallerShadowsDrawTheSameViewCoarser) {
    const Picture full = at(65);
    const Picture cheap = at(65, 0.5f, 512);
    ASSERT_EQ(cheap.width, kWidth) << "scaled up to the whole window";
    const float difference = mismatch(full, cheap, 1);
    EXPECT_GT(difference, 0.5f) << "drawn at a lower resolution";
    EXPECT_LT(difference, 25) << "and still the same view";
}

}  // namespace
