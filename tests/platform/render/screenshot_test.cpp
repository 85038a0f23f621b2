// Pictures the GL renderer draws, read back pixel by pixel: kestrel renders a scene into a
// window of an X server this test starts (Xvfb with Mesa's llvmpipe), and the test checks the
// fog at the horizon, the primitives' colours at the places the camera projects them to, the
// sun's shadow, the same at a second size and aspect, back faces culled on closed meshes only,
// and that GLES and GL 3.3 agree.

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot_fixture.h"

namespace {

using namespace screenshot_support;
namespace fs = std::filesystem;
using kestrel::Vector3;

// Where the scene's camera sees world points, by the camera's own projection.
class Projector {
public:
    explicit Projector(const std::string& scene) {
        kestrel::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<kestrel::Engine>(options);
        kestrel::Status opened = engine->openScene(scene);
        EXPECT_TRUE(opened.ok()) << opened.message();
        camera = engine->find("Camera")->getComponent<kestrel::Camera>();
    }
    Vector3 operator()(Vector3 world, int width, int height) const {
        return camera->worldToScreenPoint(world, width, height);
    }
    std::unique_ptr<kestrel::Engine> engine;
    kestrel::Camera* camera = nullptr;
};

const std::string kPicture = KESTREL_TEST_FIXTURES "/render/picture.json";

TEST_F(Screenshot, FogPrimitivesAndShadowAreWhereTheCameraPutsThemAtTwoSizes) {
    Projector project(kPicture);
    const Vector3 fog{230, 153, 77}, sky{26, 26, 102};
    for (auto [width, height] : {std::pair{640, 360}, std::pair{300, 400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Picture picture = shoot(kPicture, width, height);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        // Copies: clang 14 does not capture structured bindings.
        auto at = [&, w = width, h = height](Vector3 world) {
            return picture.at(project(world, w, h));
        };

        // Far ground, just under the horizon: all fog. Above it: the camera's clear colour.
        Vector3 horizon = at({60, 0, 100}), above = at({60, 20, 150});
        EXPECT_LT(glm::length(horizon - fog), 8)
            << horizon.x << " " << horizon.y << " " << horizon.z;
        EXPECT_LT(glm::length(above - sky), 4) << above.x << " " << above.y << " " << above.z;

        // The red box is on the right (+x is right in the game's space), the blue on the left.
        Vector3 redAt = project({3, 1, -0.5f}, width, height);
        Vector3 red = picture.at(redAt), blue = at({-3, 1, -0.5f});
        EXPECT_GT(redAt.x, width / 2.0f);
        EXPECT_GT(red.x, 100);
        EXPECT_LT(red.y + red.z, red.x * 0.3f) << red.x << " " << red.y << " " << red.z;
        EXPECT_GT(blue.z, 100);
        EXPECT_LT(blue.x + blue.y, blue.z * 0.3f) << blue.x << " " << blue.y << " " << blue.z;

        // The sun is high and a little behind the camera: the floating box's shadow falls
        // just past its foot; the ground as far off on the other side is lit.
        const float shadowZ = -6 + 1.5f / std::tan(80 * 3.14159265f / 180);
        Vector3 shadow = at({-1.5f, 0, shadowZ}), lit = at({1.5f, 0, shadowZ});
        EXPECT_LT(luminance(shadow), 0.7f * luminance(lit))
            << "shadow " << luminance(shadow) << ", lit " << luminance(lit);
    }
}

TEST_F(Screenshot, TheShowcaseFadesIntoItsFogAtTheHorizon) {
    Picture picture = shoot("Showcase", 480, 270);
    ASSERT_FALSE(picture.rgb.empty());
    const Vector3 fog{158, 179, 199};  // its camera clears to the fog colour too
    for (float x : {0.02f, 0.98f}) {
        Vector3 seen = picture.at({x * 480, 270 * 0.4f, 0});
        EXPECT_LT(glm::length(seen - fog), 10) << seen.x << " " << seen.y << " " << seen.z;
    }
    // Nearer, the ground is lit and not fog.
    Vector3 ground = picture.at({240, 265, 0});
    EXPECT_GT(glm::length(ground - fog), 30);
}

TEST_F(Screenshot, ASecondCameraDrawsItsLayerOverTheFirstWithAFreshDepthBuffer) {
    // The gun stands behind the wall, but the weapon camera draws only the gun's layer after
    // clearing depth, so it shows in front; around it, the world camera's wall remains.
    Picture picture = shoot(KESTREL_TEST_FIXTURES "/render/weapon_camera.json", 320, 240);
    ASSERT_FALSE(picture.rgb.empty());
    Vector3 centre = picture.at({160, 120, 0}), edge = picture.at({10, 10, 0});
    EXPECT_GT(centre.x, 150);
    EXPECT_LT(centre.y, 60) << centre.x << " " << centre.y << " " << centre.z;
    EXPECT_GT(edge.y, 150);
    EXPECT_LT(edge.x, 60) << edge.x << " " << edge.y << " " << edge.z;
}

TEST_F(Screenshot, ACameraInsideAClosedMeshSeesOutAndAnOpenPlaneShowsItsUnderside) {
    // The camera sits inside a red box: every face of it is turned away and culled, so the green
    // wall beyond shows; the blue plane overhead faces up, yet is drawn seen from below.
    Picture picture = shoot(KESTREL_TEST_FIXTURES "/render/culling.json", 320, 240);
    ASSERT_FALSE(picture.rgb.empty());
    Vector3 ahead = picture.at({160, 120, 0}), below = picture.at({160, 230, 0});
    Vector3 overhead = picture.at({160, 8, 0});
    for (Vector3 wall : {ahead, below}) {
        EXPECT_GT(wall.y, 120);
        EXPECT_LT(wall.x + wall.z, 60) << wall.x << " " << wall.y << " " << wall.z;
    }
    EXPECT_GT(overhead.z, 120);
    EXPECT_LT(overhead.x + overhead.y, 60) << overhead.x << " " << overhead.y << " " << overhead.z;
    size_t red = 0;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            Vector3 seen = picture.at({float(x), float(y), 0});
            red += seen.x > 100 && seen.x > 2 * (seen.y + seen.z);
        }
    EXPECT_EQ(red, 0u) << "the box around the camera shows nowhere";
}

TEST_F(Screenshot, FullscreenFillsTheWholeScreenWhateverTheSizeAskedFor) {
    Picture picture = shoot(kPicture, 320, 180, "--fullscreen");
    EXPECT_EQ(picture.width, 1280);  // the test's X screen
    EXPECT_EQ(picture.height, 720);
}

TEST_F(Screenshot, GlesAndDesktopGlDrawTheSamePicture) {
    Picture es = shoot(kPicture, 320, 180, "--gl es");
    Picture core = shoot(kPicture, 320, 180, "--gl core");
    ASSERT_EQ(es.rgb.size(), core.rgb.size());
    ASSERT_FALSE(es.rgb.empty());
    size_t differing = 0;
    double total = 0;
    for (size_t i = 0; i < es.rgb.size(); ++i) {
        int difference = std::abs(int(es.rgb[i]) - int(core.rgb[i]));
        total += difference;
        differing += difference > 4;
    }
    EXPECT_LT(total / double(es.rgb.size()), 1.0);
    EXPECT_LT(differing, es.rgb.size() / 100);
}

}  // namespace
