// The loading scenes in real pictures, at a wide and a narrow phone: the page stands on its dusk
// backdrop (a dark sky above, the low sun behind the yard, the floor below) rather than one flat
// colour, and the bar and its words sit where they read.

#include <map>
#include <string>

#include "platform/render/screenshot_fixture.h"

namespace {

using namespace screenshot_support;

struct LoadingShot {
    const char* scene;
    int width, height;
};

void PrintTo(const LoadingShot& shot, std::ostream* out) {
    *out << shot.scene << " " << shot.width << "x" << shot.height;
}

class LoadingScreenshot : public Screenshot, public testing::WithParamInterface<LoadingShot> {};

}  // namespace

TEST_P(LoadingScreenshot, StandsOnTheDuskBackdropWithItsBarReadable) {
    const LoadingShot& shot = GetParam();
    const Picture picture = shoot(shot.scene, shot.width, shot.height, "--ads off", 30);
    ASSERT_EQ(picture.width, shot.width);
    auto at = [&](float x, float y) {
        return picture.at({x * float(shot.width), y * float(shot.height), 0});
    };
    const Vector3 sky = at(0.5f, 0.03f);
    EXPECT_LT(luminance(sky), 40) << "a dark sky above the title";
    EXPECT_GT(sky.z, sky.x) << "the night side of the sky is blue";
    const Vector3 sun = at(0.66f, 0.55f);
    EXPECT_GT(sun.x, 200) << "the low sun";
    EXPECT_GT(sun.x, sun.z + 60) << "the low sun is warm";
    const Vector3 floor = at(0.1f, 0.95f);
    EXPECT_LT(luminance(floor), 30) << "a dark floor under the bar";
    // The bar's empty track (the scene's first frames) stands out from the floor it lies on.
    const Vector3 track = at(0.78f, 0.833f);
    EXPECT_GT(luminance(track) - luminance(floor), 15);

    // No colour covers most of the page.
    std::map<unsigned, int> counts;
    int most = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const unsigned colour =
            unsigned(picture.rgb[i]) << 16 | unsigned(picture.rgb[i + 1]) << 8 | picture.rgb[i + 2];
        most = std::max(most, ++counts[colour]);
    }
    EXPECT_LT(double(most) / double(shot.width * shot.height), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingScreenshot,
                         testing::Values(LoadingShot{"ShopLoading", 1280, 720},
                                         LoadingShot{"ShopLoading", 800, 480},
                                         LoadingShot{"Splash", 1280, 720}),
                         [](const auto& row) {
                             std::string name = std::string(row.param.scene) + "_" +
                                                std::to_string(row.param.width);
                             return name;
                         });
