// Every shipped scene that holds the player, as the player sees it: kestrel plays the scene's own
// timeline for a while in the test's X server and the picture from the player's eye is read back.
// It is no wall of one colour: several hues share it, the ground lies in its lower half, the gun
// in hand in its lower right quarter and the crosshair at its centre. A scene that gets the
// player is one more row of the table.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screenshot_fixture.h"
#include "player/crosshair.h"
#include "player/genericshooter.h"
#include "player/weaponselector.h"

namespace {

using namespace screenshot_support;
using kestrel::Vector3;

struct SeatCase {
    const char* scene;
    const char* timeline;  // under content/input/
    const char* ground;    // the object whose look is the ground
    int frames;            // 60 a second of the timeline; a moment the player is not aiming
};

void PrintTo(const SeatCase& seat, std::ostream* out) {
    *out << seat.scene;
}

const SeatCase kSeats[] = {
    {"Firing Range", "firing_range.json", "Yard/Ground/Shape", 126},
    {"Player Yard", "player_yard.json", "Ground/Shape", 150},
    // The sandbox round starts facing the floor's edge; by 9 s it has backed off across the floor.
    {"Physics Sandbox", "sandbox.json", "Floor/Shape", 540},
    // The range's round takes up the launcher at 2.5 s: the picture is of the rifle before it.
    {"Vehicle Range", "vehicle_range.json", "Ground/Shape", 120},
    // Past the first mission's briefing and tutorial, with the gun in hand.
    {"Industrial_map", "industrial_map.json", "Area industrial/Ground/Shape", 180},
};

constexpr int kWidth = 640, kHeight = 360;

// Colour without its brightness: what stays of a surface's colour however it is lit.
Vector3 chroma(Vector3 c) {
    return c / std::max(c.x + c.y + c.z, 1e-3f);
}

// Twelve hue bins of 30 degrees for coloured pixels and one for greys.
int hueBin(Vector3 c) {
    float high = std::max({c.x, c.y, c.z}), low = std::min({c.x, c.y, c.z});
    if (high < 20 || high - low < 0.12f * high) return 12;
    float hue = high == c.x   ? std::fmod((c.y - c.z) / (high - low), 6.0f)
                : high == c.y ? (c.z - c.x) / (high - low) + 2
                              : (c.x - c.y) / (high - low) + 4;
    return (int(std::floor(hue * 2)) % 12 + 12) % 12;
}

// What the scene file says the picture should hold, read with the engine from the shipped scene.
struct Expected {
    Vector3 ground;                  // its colour, 0..255
    std::vector<Vector3> gunPoints;  // where the gun's body is on the screen
    Vector3 gunColour;               // its body's colour, 0..255
    float crossGap = 0;              // pixels from the centre to the crosshair's arms
};

Expected expectedOf(const SeatCase& seat) {
    kestrel::EngineOptions options;
    options.echoLog = false;
    kestrel::Engine engine(options);
    Expected expected;
    kestrel::Status opened = engine.openScene(seat.scene);
    EXPECT_TRUE(opened.ok()) << opened.message();
    if (!opened.ok()) return expected;
    kestrel::Color ground = engine.find(seat.ground)->getComponent<kestrel::MeshRenderer>()->color;
    expected.ground = Vector3(ground.r, ground.g, ground.b) * 255.0f;

    auto* selector = engine.findObjectOfType<weaponselector>(true);
    kestrel::Transform& gun = *selector->Weapons[0];  // a new profile holds weapon 0
    kestrel::Transform& model = *gun.find("Model");
    const std::string mesh = model.gameObject().getComponent<kestrel::MeshRenderer>()->mesh;
    std::ifstream file(engine.contentPath("meshes/" + mesh + ".json"));
    const nlohmann::json body = nlohmann::json::parse(file)["parts"][0];  // the body comes first
    expected.gunColour = Vector3(body["color"][0], body["color"][1], body["color"][2]) * 255.0f;
    const float length = body["scale"][2];
    const std::string eyePath = selector->gameObject().name() + "/Look/Main Camera";
    auto* weaponCamera = engine.find(eyePath + "/WeaponCam")->getComponent<kestrel::Camera>();
    for (float along : {-0.3f, 0.0f, 0.3f})
        expected.gunPoints.push_back(weaponCamera->worldToScreenPoint(
            model.position() + model.forward() * (along * length), kWidth, kHeight));

    auto* eye = engine.find(eyePath)->getComponent<kestrel::Camera>();
    const float spread = gun.gameObject().getComponent<genericShooter>()->spreadNormal;
    const kestrel::Transform& view = eye->transform();
    Vector3 edge = eye->worldToScreenPoint(view.position() + view.forward() + view.up() * spread,
                                           kWidth, kHeight);
    // A tight spread still leaves the cross its least gap.
    const float least = engine.findObjectOfType<Crosshair>(true)->minimumGap * kHeight / 720.0f;
    expected.crossGap = std::max(kHeight / 2.0f - edge.y, least);
    return expected;
}

class FromThePlayersEye : public Screenshot, public testing::WithParamInterface<SeatCase> {};

TEST_P(FromThePlayersEye, ShowsTheWorldTheGroundBelowTheGunLowerRightAndTheCrosshairInTheMiddle) {
    const SeatCase& seat = GetParam();
    const Expected expected = expectedOf(seat);
    ASSERT_FALSE(expected.gunPoints.empty());
    Picture picture =
        shoot(seat.scene, kWidth, kHeight,
              std::string("--input '") + KESTREL_SOURCE_DIR "/content/input/" + seat.timeline + "'",
              seat.frames);
    ASSERT_EQ(picture.width, kWidth);

    // Several hues, none of them everything.
    std::vector<int> bins(13, 0);
    int samples = 0, groundBelow = 0, below = 0;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            Vector3 seen = picture.at({float(x), float(y), 0});
            ++bins[size_t(hueBin(seen))];
            ++samples;
            if (y < kHeight / 2) continue;
            ++below;
            groundBelow += glm::length(chroma(seen) - chroma(expected.ground)) < 0.025f &&
                           luminance(seen) > 0.3f * luminance(expected.ground);
        }
    int shared = 0;
    for (int count : bins) {
        EXPECT_LT(count, samples * 8 / 10) << "one hue covers the picture";
        shared += count >= samples / 100;
    }
    EXPECT_GE(shared, 3) << "distinct hues covering 1 % or more of the picture";
    EXPECT_GT(groundBelow, below / 4) << "the ground's colour in the lower half";

    // The gun: its body where the weapon camera puts it, in the lower right quarter, in its own
    // colour however it is lit (the shade, lit by the sky's bluish ambient, turns a little blue).
    for (Vector3 point : expected.gunPoints) {
        SCOPED_TRACE("gun at " + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)));
        EXPECT_GT(point.x, kWidth / 2.0f);
        EXPECT_GT(point.y, kHeight / 2.0f);
        EXPECT_LT(point.x, kWidth);
        EXPECT_LT(point.y, kHeight);
        Vector3 seen = picture.at(point);
        EXPECT_LT(glm::length(chroma(seen) - chroma(expected.gunColour)), 0.05f)
            << seen.x << " " << seen.y << " " << seen.z;
        EXPECT_GT(luminance(seen), 0.15f * luminance(expected.gunColour));
        EXPECT_LT(luminance(seen), 2.0f * luminance(expected.gunColour));
    }

    // The crosshair: its white dot at the centre and its upper arm the spread above it.
    auto white = [&](float x, float y) {
        Vector3 seen = picture.at({x, y, 0});
        return std::min({seen.x, seen.y, seen.z}) > 225;
    };
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    bool dot = false, arm = false;
    for (float dy = -1; dy <= 1; ++dy)
        for (float dx = -1; dx <= 1; ++dx)
            dot = dot || white(cx + dx, cy + dy);
    const float scale = kHeight / 720.0f, armLength = 16 * scale;
    for (float y = cy - expected.crossGap - armLength + 2; y < cy - expected.crossGap - 1; ++y)
        arm = arm || white(cx, y) || white(cx - 1, y);
    EXPECT_TRUE(dot) << "the crosshair's dot at the centre";
    EXPECT_TRUE(arm) << "its upper arm " << expected.crossGap << " pixels above";
}

INSTANTIATE_TEST_SUITE_P(ScenesWithThePlayer, FromThePlayersEye, testing::ValuesIn(kSeats),
                         [](const testing::TestParamInfo<SeatCase>& param) {
                             std::string name = param.param.scene;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
