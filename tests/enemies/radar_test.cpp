// The radar: which enemies get a blip (range, the inscribed circle with the blip's own width),
// where they go on screen, the anchored corner per alignment, and the order of drawing.

#include "enemies/radar.h"

#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class RadarTest : public EngineTest {
protected:
    // Each case of a table on its own engine, so the enemies of one don't show in the next.
    void freshEngine() {
        engine.reset();
        resetRunState();
        EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
    }

    // A radar at the screen's top-left with the test's settings, the player at the origin and
    // one enemy per position. Blips use the gallery's 16-pixel sprite unless told otherwise.
    Radar& radar(float size, float scale, float distance, const std::vector<Vector3>& enemies,
                 const std::string& blip = "blip") {
        GameObject& player = engine->createObject("Player");
        GameObject& object = engine->createObject("Radar");
        Radar& made = object.addComponent<Radar>();
        made.Size = size;
        made.Scale = scale;
        made.Distance = distance;
        made.NavBG = "radar_bg";
        made.EnemyTag = {"Enemy"};
        made.Navtexture = {blip};
        made.PositionAlignment = int(Alignment::LeftTop);
        made.Player = &player;
        for (const Vector3& at : enemies) {
            GameObject& enemy = engine->createObject("Enemy");
            enemy.setTag("Enemy");
            enemy.transform().setPosition(at);
        }
        return made;
    }
    // The blips drawn this frame: GUI image commands of the blip sprite, one quad each.
    int blipsDrawn(const std::string& blip = "blip") {
        int quads = 0;
        for (const DrawCommand2D& command : engine->subsystem<UiSystem>().drawList().commands())
            if (command.kind == DrawCommand2D::Kind::GuiMesh && command.texture == blip)
                quads += int(command.vertexCount / 6);
        return quads;
    }
};

TEST_F(RadarTest, WhichEnemiesGetABlip) {
    struct Case {
        const char* what;
        float size, scale, distance;
        Vector3 enemy;
        bool drawn;
    };
    // blip.png is 16 pixels wide: half of it counts against the circle.
    const Case cases[] = {
        {"exactly at the range, inside the circle", 400, 1, 100, {100, 0, 0}, true},
        {"just beyond the range", 400, 1, 100, {100.01f, 0, 0}, false},
        {"defaults: 101 away though it would fit the square", 400, 1, 100, {0, 0, 101}, false},
        {"range times scale", 400, 2, 100, {0, 0, 150}, true},
        {"in range, blip inside the circle", 400, 1, 300, {190, 0, 0}, true},
        {"in range, blip touching the circle", 400, 1, 300, {192, 0, 0}, false},
        {"right above the player", 400, 1, 100, {0, 50, 0}, true},
        {"height counts for the range", 400, 1, 100, {0, 101, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshEngine();
        radar(c.size, c.scale, c.distance, {c.enemy});
        frames(1);
        EXPECT_EQ(blipsDrawn(), c.drawn ? 1 : 0);
    }
}

TEST_F(RadarTest, AThirtyTwoPixelBlipAt180IsDrawnAndAt184IsNot) {
    // 180 + 16 < 200 is drawn; 184 + 16 = 200 is not below 200.
    Radar& made = radar(400, 1, 300, {{180, 0, 0}, {0, 0, 184}}, "wide_blip");
    (void)made;
    // No wide_blip.png: the placeholder stands in at 32 pixels, the width this case needs.
    frames(1);
    int placeholders = 0;
    for (const DrawCommand2D& command : engine->subsystem<UiSystem>().drawList().commands())
        if (command.kind == DrawCommand2D::Kind::GuiMesh && command.source == "Radar")
            placeholders += int(command.vertexCount);
    // The background (one quad) and one 32-pixel blip, both flat quads of the GUI font texture.
    EXPECT_EQ(placeholders, 12);
    EXPECT_EQ(SpriteInfo::kPlaceholderSize, 32);
}

TEST_F(RadarTest, ConvertToNavPositionPutsThePlayerAtTheCentreWithZUp) {
    Radar& made = radar(400, 2, 100, {});
    frames(1);
    struct Case {
        Vector3 world;
        Vector2 screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {200, 200}},     {{0, 7, 0}, {200, 200}},  // height is ignored
        {{40, 0, 0}, {220, 200}},                              // east is right, 2 units a pixel
        {{0, 0, 40}, {200, 180}},                              // north is up
        {{-20, 0, -60}, {190, 230}},
    };
    for (const Case& c : cases) {
        const Vector2 at = made.ConvertToNavPosition(c.world);
        EXPECT_FLOAT_EQ(at.x, c.screen.x);
        EXPECT_FLOAT_EQ(at.y, c.screen.y);
    }
    made.Player = nullptr;
    EXPECT_EQ(made.ConvertToNavPosition({5, 0, 5}), Vector2(0, 0));
}

TEST_F(RadarTest, TheAnchoredCornerPerAlignment) {
    struct Case {
        Alignment alignment;
        Vector2 corner;
    };
    // A 1081 x 700 screen (W/2 = 540), Size 400, offset (10, 5).
    const Case cases[] = {
        {Alignment::None, {10, 5}},         {Alignment::LeftTop, {10, 5}},
        {Alignment::RightTop, {691, 5}},    {Alignment::LeftBot, {10, 305}},
        {Alignment::RightBot, {691, 305}},  {Alignment::MiddleTop, {350, 5}},
        {Alignment::MiddleBot, {350, 305}},
    };
    Radar& made = radar(400, 1, 100, {});
    engine->subsystem<UiSystem>().setScreenSize({1081, 700});
    made.PositionOffset = {10, 5};
    for (const Case& c : cases) {
        made.PositionAlignment = int(c.alignment);
        frames(1);
        EXPECT_EQ(made.inposition, c.corner) << "alignment " << int(c.alignment);
    }
    // Without an offset, MiddleTop on 1081 pixels puts the corner at 540 - 200.
    made.PositionOffset = {0, 0};
    made.PositionAlignment = int(Alignment::MiddleTop);
    frames(1);
    EXPECT_EQ(made.inposition.x, 340);
}

TEST_F(RadarTest, LayoutFallsBackToItsOwnObjectAndAScaleOfOne) {
    Radar& made = radar(400, -3, 100, {});
    made.Player = nullptr;
    frames(1);
    EXPECT_EQ(made.Player.get(), &made.gameObject());
    EXPECT_EQ(made.Scale, 1);
}

TEST_F(RadarTest, WithoutABackgroundNothingAndWithoutShowOnlyTheBackground) {
    Radar& made = radar(400, 1, 100, {{10, 0, 10}});
    made.NavCompass = "compass";
    frames(1);
    EXPECT_EQ(blipsDrawn(), 1);
    EXPECT_EQ(blipsDrawn("compass"), 1);
    made.Show = false;
    frames(1);
    EXPECT_EQ(blipsDrawn(), 0);
    EXPECT_EQ(blipsDrawn("compass"), 0);
    EXPECT_EQ(blipsDrawn("radar_bg"), 1);
    made.Show = true;
    made.NavBG.clear();
    frames(1);
    EXPECT_EQ(blipsDrawn(), 0);
    EXPECT_EQ(blipsDrawn("compass"), 0);
}

TEST_F(RadarTest, MapRotationTurnsTheBlipsAndKeepsTheCompassUpright) {
    // An enemy due north; the radar object faces east (yaw 90).
    for (bool mapRotation : {false, true}) {
        SCOPED_TRACE(mapRotation ? "map turns" : "north up");
        freshEngine();
        Radar& made = radar(400, 1, 100, {{0, 0, 50}});
        made.MapRotation = mapRotation;
        made.NavCompass = "compass";
        made.transform().rotate({0, 90, 0});
        frames(1);
        const DrawList2D& list = engine->subsystem<UiSystem>().drawList();
        Vector2 blipCentre{0, 0}, compassTop{0, 1e9f};
        for (const DrawCommand2D& command : list.commands()) {
            for (uint32_t i = 0; i < command.vertexCount; ++i) {
                const Vector2 at = list.vertices()[command.firstVertex + i].position;
                if (command.texture == "blip") blipCentre += at / float(command.vertexCount);
                // The compass's unturned top edge is y = 184: where its uv v is 0.
                if (command.texture == "compass" &&
                    list.vertices()[command.firstVertex + i].uv.y == 0)
                    compassTop = at;
            }
        }
        if (mapRotation) {
            // Turned by -90: north goes to the left of centre; the compass stays upright.
            EXPECT_NEAR(blipCentre.x, 150, 1e-3);
            EXPECT_NEAR(blipCentre.y, 200, 1e-3);
            EXPECT_NEAR(compassTop.y, 184, 1e-3);
        } else {
            EXPECT_NEAR(blipCentre.x, 200, 1e-3);
            EXPECT_NEAR(blipCentre.y, 150, 1e-3);
            // The compass turns by the heading: its top edge now faces right.
            EXPECT_NEAR(compassTop.x, 216, 1e-3);
        }
    }
}

TEST_F(RadarTest, TagsPastTheLastBlipImageAreNotDrawn) {
    Radar& made = radar(400, 1, 100, {{10, 0, 10}});
    GameObject& ally = engine->createObject("Ally");
    ally.setTag("Ally");
    made.EnemyTag = {"Enemy", "Ally"};  // one image only
    frames(1);
    EXPECT_EQ(blipsDrawn(), 1);
    made.Navtexture.push_back("blip");
    frames(1);
    EXPECT_EQ(blipsDrawn(), 2);
}

}  // namespace
