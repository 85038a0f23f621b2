// Each kind of ad as the player sees it: kestrel plays the Ads Gallery in the test's X server,
// taps its buttons, and the picture is read back where the ad must be, in the ad's own colours.

#include <fstream>
#include <string>
#include <vector>

#include "platform/render/screenshot_fixture.h"

namespace {

using namespace screenshot_support;

struct Probe {
    Vector3 at;  // pixel, from the top left of 1280 x 720
    Vector3 colour;
    const char* what;
};

struct AdShot {
    const char* name;
    std::vector<std::pair<double, int>> taps;  // time, gallery button (0 at the top)
    int frames;
    std::vector<Probe> probes;
};

void PrintTo(const AdShot& shot, std::ostream* out) {
    *out << shot.name;
}

// The gallery's buttons: a column right of the centre, 62 pixels apart (contentgen/ads.py).
Vector3 button(int index) {
    return {640 + 380, 360 - 190 + 62.0f * float(index), 0};
}

const Vector3 kCreativeCorner{250, 450, 0};  // inside the creative, clear of its words

const AdShot kShots[] = {
    {"BannersAtTheTopAndTheRectangleAtTheBottomLeft",
     {},
     60,
     {{{640, 40, 0}, {26, 140, 153}, "the adaptive banner across the top"},
      {{200, 650, 0}, {191, 51, 89}, "the medium rectangle at the bottom left"},
      // left of its label, which the text's strokes would cover
      {button(0) - Vector3(130, 0, 0), {59, 107, 198}, "the gallery's button, not covered"}}},
    // The menu sequence skips its first request; its second asks for AdMob's first
    // interstitial and falls over to the Pellar network, not started yet; the third reaches
    // Facebook, loaded since 2 s.
    {"AFacebookInterstitialWithItsCountdown",
     {{1, 0}, {1.5, 0}, {2.6, 0}},
     200,
     {{kCreativeCorner, {59, 89, 153}, "the Facebook creative"},
      {{1240, 22, 0}, {3, 3, 7}, "no close control during the countdown"}}},
    {"AnAdMobInterstitialWithItsCloseControl",
     {{1, 1}, {2, 1}},
     260,
     {{kCreativeCorner, {242, 140, 26}, "the AdMob creative"},
      {{1240, 22, 0}, {35, 35, 36}, "the close control, after a countdown of 1 s"}}},
    {"ARewardedVideoWithItsProgressBar",
     {{1, 2}},
     400,
     {{{300, 544, 0}, {250, 209, 51}, "the watched part of the bar"},
      {{1000, 544, 0}, {64, 64, 71}, "the part still to watch"},
      {{1240, 22, 0}, {35, 35, 36}, "the close control: a video can be closed early"}}},
};

class AdScreenshot : public Screenshot, public testing::WithParamInterface<AdShot> {};

}  // namespace

TEST_P(AdScreenshot, ShowsTheAdWhereAndAsItMustBe) {
    const AdShot& shot = GetParam();
    const fs::path taps = folder / "taps.json";
    {
        std::ofstream out(taps);
        out << "{\"events\": [";
        for (size_t n = 0; n < shot.taps.size(); ++n) {
            const Vector3 at = button(shot.taps[n].second);
            out << (n ? ", " : "") << "{\"time\": " << shot.taps[n].first << ", \"touch\": ["
                << at.x << ", " << 720 - at.y << "], \"frames\": 2}";
        }
        out << "]}";
    }
    const Picture picture =
        shoot("Ads Gallery", 1280, 720,
              "--ads viewer=player,countdown=1s --input '" + taps.string() + "'", shot.frames);
    ASSERT_EQ(picture.width, 1280);
    for (const Probe& probe : shot.probes) {
        const Vector3 seen = picture.at(probe.at);
        EXPECT_LT(glm::length(seen - probe.colour), 30.0f)
            << probe.what << ": (" << seen.x << ", " << seen.y << ", " << seen.z << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdScreenshot, testing::ValuesIn(kShots),
                         [](const auto& row) { return std::string(row.param.name); });
