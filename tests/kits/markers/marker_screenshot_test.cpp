// Objective markers in a real picture: kestrel draws a scene with one objective ahead and one
// behind the camera in the test's own X server, at two sizes; the diamond ahead sits on its
// objective, the one behind on the screen's right edge with its arrow beyond it, each in its
// colour where a headless run of the same scene places it, and each with its distance written.

#include <fstream>
#include <sstream>
#include <string>

#include "game/game_statics.h"
#include "kits/markers/objective_marker.h"
#include "platform/core/engine.h"
#include "platform/render/screenshot_fixture.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace screenshot_support;
using kestrel::ObjectiveMarker;
using kestrel::Vector2;
using kestrel::Vector3;

const char* const kScene = KESTREL_TEST_FIXTURES "/render/markers.json";

class MarkerScreenshot : public Screenshot {};

// Where the markers are drawn on a screen of this size, by a headless run of the scene.
class MarkerLayout {
public:
    MarkerLayout(int width, int height) {
        resetRunState();
        kestrel::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<kestrel::Engine>(options);
        engine->makeCurrent();
        std::ifstream file(kScene);
        std::stringstream json;
        json << file.rdbuf();
        kestrel::Status opened = engine->openSceneText(json.str(), kScene);
        EXPECT_TRUE(opened.ok()) << opened.message();
        engine->subsystem<kestrel::UiSystem>().setScreenSize({float(width), float(height)});
        engine->runFrames(2);
    }
    const ObjectiveMarker& operator()(const char* name) const {
        return *engine->find(name)->getComponent<ObjectiveMarker>();
    }
    std::unique_ptr<kestrel::Engine> engine;
};

bool near(Vector3 seen, Vector3 expected) {
    return glm::length(seen - expected) < 30;
}

// Pixels of the colour in a box around a point.
int countNear(const Picture& picture, Vector2 centre, float half, Vector3 colour) {
    int count = 0;
    for (float y = centre.y - half; y <= centre.y + half; ++y)
        for (float x = centre.x - half; x <= centre.x + half; ++x)
            count += near(picture.at({x, y, 0}), colour);
    return count;
}

TEST_F(MarkerScreenshot, TheMarkerAheadSitsOnItsObjectiveAndTheOneBehindOnTheEdgeWithItsArrow) {
    const Vector3 amber{255, 199, 25}, cyan{51, 229, 255};
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MarkerLayout layout(width, height);
        const ObjectiveMarker& bomb = layout("Bomb marker");
        const ObjectiveMarker& cache = layout("Cache marker");
        ASSERT_TRUE(bomb.drawn());
        ASSERT_TRUE(cache.drawn());
        EXPECT_TRUE(bomb.placement().onScreen);
        EXPECT_FALSE(cache.placement().onScreen) << "behind the camera";
        EXPECT_GT(cache.placement().position.x, width * 0.9f) << "behind and to the right";

        const Picture picture = shoot(kScene, width, height);
        ASSERT_EQ(picture.width, width);
        const float scale = float(height) / 720;
        const Vector2 ahead = bomb.placement().position, edge = cache.placement().position;
        const Vector3 centre{ahead.x, ahead.y, 0}, onEdge{edge.x, edge.y, 0};
        EXPECT_TRUE(near(picture.at(centre), amber)) << "the diamond on the objective ahead";
        EXPECT_TRUE(near(picture.at(onEdge), cyan)) << "the diamond on the right edge";
        // The arrow lies beyond the diamond, toward the edge; nothing cyan on the far side.
        const float half = 15 * scale;
        EXPECT_TRUE(near(picture.at(onEdge + Vector3(half * 1.6f, 0, 0)), cyan)) << "the arrow";
        EXPECT_FALSE(near(picture.at(onEdge - Vector3(half * 1.6f, 0, 0)), cyan));
        // The distance lines: glyphs of the marker's colour under each diamond.
        const Vector2 line(0, half + 18 * scale * 0.8f);
        EXPECT_GT(countNear(picture, ahead + line, 14 * scale, amber), 5) << "the distance ahead";
        EXPECT_GT(countNear(picture, edge + line, 14 * scale, cyan), 5) << "the distance behind";
    }
}

}  // namespace
