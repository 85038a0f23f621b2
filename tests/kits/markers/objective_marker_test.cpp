// Objective markers: where a world point lands on screen (in front, off each side, behind the
// camera, straight behind), the distance it shows, and what a marker draws into the 2D pass of a
// scene, hidden on request and gone with its target.

#include <cmath>
#include <string>

#include "kits/markers/marker_placement.h"
#include "kits/markers/objective_marker.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

struct Placement {
    const char* what;
    Vector3 point;  // seen from a camera at the origin looking along +z
    bool onScreen;
    Vector2 position;    // on a 1280 x 720 screen, margin 40
    float arrowDegrees;  // when clamped
};

class Markers : public EngineTest {
protected:
    Camera& camera() {
        GameObject& eye = engine->createObject("Eye");
        Camera& made = eye.addComponent<Camera>();
        made.fieldOfView = 60;
        return made;
    }
    std::vector<const DrawCommand2D*> drawnBy(const std::string& name) {
        std::vector<const DrawCommand2D*> found;
        for (const DrawCommand2D& command : engine->subsystem<UiSystem>().drawList().commands())
            if (command.source == name) found.push_back(&command);
        return found;
    }
};

}  // namespace

TEST_F(Markers, APointLandsOnScreenOrOnTheEdgeTowardWhereItLies) {
    const Vector2 screen{1280, 720};
    const float margin = 40;
    // The lens is 60 degrees high: at 10 m ahead the screen's top edge is 5.77 m up.
    for (Placement c : {
             Placement{"straight ahead", {0, 0, 10}, true, {640, 360}, 0},
             {"ahead, up a little", {0, 2.886751f, 10}, true, {640, 180}, 0},
             {"far to the right", {100, 0, 10}, false, {1240, 360}, 0},
             {"far to the left", {-100, 0, 10}, false, {40, 360}, 180},
             {"high above", {0, 100, 10}, false, {640, 40}, -90},
             {"below", {0, -100, 10}, false, {640, 680}, 90},
             {"ahead but inside the margin", {0, 5.6f, 10}, false, {640, 40}, -90},
             // Mirrored through the lens this would land on the left: it must point right.
             {"behind, to the right", {5, 0, -10}, false, {1240, 360}, 0},
             {"behind, to the left", {-5, 0, -10}, false, {40, 360}, 180},
             {"behind, up and to the left", {-5, 5, -10}, false, {320, 40}, -135},
             {"straight behind", {0, 0, -10}, false, {640, 680}, 90},
             {"beside the lens, on its plane", {3, 0, 0}, false, {1240, 360}, 0},
         }) {
        SCOPED_TRACE(c.what);
        const MarkerPlacement placed = placeMarker(camera(), c.point, screen, margin);
        EXPECT_EQ(placed.onScreen, c.onScreen);
        EXPECT_NEAR(placed.position.x, c.position.x, 0.5f);
        EXPECT_NEAR(placed.position.y, c.position.y, 0.5f);
        if (!c.onScreen) {
            EXPECT_NEAR(placed.arrowDegrees, c.arrowDegrees, 0.01f);
        }
        EXPECT_NEAR(placed.distance, glm::length(c.point), 1e-4f);
    }
}

TEST_F(Markers, ATurnedCameraSeesThePointWhereItNowLies) {
    Camera& eye = camera();
    eye.transform().setPosition({10, 0, 0});
    eye.transform().setEulerAngles({0, 90, 0});  // looking along +x
    MarkerPlacement ahead = placeMarker(eye, {30, 0, 0}, {800, 480}, 30);
    EXPECT_TRUE(ahead.onScreen);
    EXPECT_NEAR(ahead.position.x, 400, 0.5f);
    EXPECT_NEAR(ahead.distance, 20, 1e-4f);
    // The world's +z is now to the camera's left, and its -x behind.
    MarkerPlacement left = placeMarker(eye, {10, 0, 50}, {800, 480}, 30);
    EXPECT_FALSE(left.onScreen);
    EXPECT_NEAR(left.position.x, 30, 0.5f);
    MarkerPlacement behind = placeMarker(eye, {-10, 0, -1}, {800, 480}, 30);
    EXPECT_FALSE(behind.onScreen);
    EXPECT_NEAR(behind.position.x, 770, 0.5f) << "behind and a little to its right";
}

TEST_F(Markers, TheDistanceReadsInWholeMetres) {
    for (auto [metres, text] : {std::pair{0.0f, "0 m"},
                                {0.49f, "0 m"},
                                {0.5f, "1 m"},
                                {35.4f, "35 m"},
                                {1234.6f, "1235 m"},
                                {-3.0f, "0 m"}})
        EXPECT_EQ(ObjectiveMarker::distanceText(metres), text) << metres;
}

TEST_F(Markers, AMarkerDrawsInTheTwoDimensionalPassUntilHiddenOrItsTargetIsGone) {
    openScene(R"({"name": "Marked", "objects": [
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Bomb", "position": [0, 0, 20]},
        {"name": "Cache", "position": [0, 0, -30]},
        {"name": "Bomb marker", "components": [{"type": "ObjectiveMarker", "fields": {
            "target": {"ref": "Bomb"}}}]},
        {"name": "Cache marker", "components": [{"type": "ObjectiveMarker", "fields": {
            "target": {"ref": "Cache"}, "offset": [0, -2, 0]}}]}]})");
    engine->subsystem<UiSystem>().setScreenSize({1280, 720});
    frames(1);
    // In front: a diamond on its shadow and the distance on its shadow, no arrow.
    auto bomb = drawnBy("Bomb marker");
    ASSERT_EQ(bomb.size(), 4u);
    EXPECT_EQ(bomb[1]->kind, DrawCommand2D::Kind::Rectangle);
    EXPECT_GT(bomb[0]->rect.width, bomb[1]->rect.width) << "the shadow stands out round it";
    EXPECT_NEAR(bomb[1]->rect.center().x, 640, 0.5f);
    EXPECT_NEAR(bomb[1]->rect.center().y, 360, 0.5f);
    EXPECT_EQ(bomb[3]->kind, DrawCommand2D::Kind::Text);
    EXPECT_EQ(bomb[3]->text, "20 m");
    EXPECT_EQ(bomb[2]->text, "20 m");
    // Behind: on the bottom edge with an arrow, the distance above it so it stays on screen.
    auto cache = drawnBy("Cache marker");
    ASSERT_EQ(cache.size(), 5u);
    EXPECT_NEAR(cache[1]->rect.center().y, 720 - 48, 0.5f);
    EXPECT_GT(engine->subsystem<UiSystem>().drawList().coveredArea(*cache[2]), 50);
    EXPECT_EQ(cache[4]->text, "30 m");
    EXPECT_LT(cache[4]->rect.y + cache[4]->rect.height, 720);

    GameObject* marker = engine->find("Bomb marker");
    marker->getComponent<ObjectiveMarker>()->Hide();
    frames(1);
    EXPECT_TRUE(drawnBy("Bomb marker").empty()) << "hidden on request";
    EXPECT_FALSE(marker->getComponent<ObjectiveMarker>()->drawn());
    marker->getComponent<ObjectiveMarker>()->Show();
    engine->destroy(*engine->find("Bomb"));
    frames(2);
    EXPECT_TRUE(drawnBy("Bomb marker").empty()) << "its target is gone";
    EXPECT_EQ(drawnBy("Cache marker").size(), 5u);
}

TEST_F(Markers, AMarkerScalesWithTheScreen) {
    openScene(R"({"name": "Marked", "objects": [
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Bomb", "position": [0, 0, 20]},
        {"name": "Bomb marker", "components": [{"type": "ObjectiveMarker", "fields": {
            "target": {"ref": "Bomb"}, "size": 30}}]}]})");
    for (auto [width, height] : {std::pair{1280.0f, 720.0f}, {800.0f, 480.0f}}) {
        engine->subsystem<UiSystem>().setScreenSize({width, height});
        frames(1);
        auto drawn = drawnBy("Bomb marker");
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_NEAR(drawn[1]->rect.width, 30 * height / 720, 0.01f);
        EXPECT_NEAR(drawn[1]->rect.center().x, width / 2, 0.5f);
    }
}
