#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_ADSDK
#error "ad_screen.h is private to its module: include platform/adsdk/ad_sdk.h instead"
#endif
// What the simulated networks put on the screen: the banners at their positions, and at most one
// full-screen ad (an interstitial with its countdown, a video with its progress bar) with its
// close control. It runs on the unscaled clock, answers the pointer on its close control, lets a
// simulated viewer close ads, and draws into the 2D draw list over everything else.

#include <functional>
#include <string>
#include <vector>

#include "platform/adsdk/ad_sdk.h"
#include "platform/core/math_types.h"
#include "platform/ui/ui_rect.h"

namespace kestrel {

class DrawList2D;

// The pointer as the ads see it this frame: GUI pixels (y down), held, and its edges.
struct AdPointer {
    Vector2 at;
    bool held = false, down = false, up = false;
};

// A banner on the screen, as its view describes it each frame.
struct ShownBanner {
    std::string network, unit;
    AdSize size;
    AdPosition position;
};

struct FullScreenAd {
    enum class Look { Interstitial, Video, RewardedVideo };
    Look look = Look::Interstitial;
    std::string network, unit;
    Color color{0.9f, 0.5f, 0.1f, 1};
    // An interstitial's countdown until its close control shows, or a video's length.
    double length = 5;
    // A video's close control shows after this many seconds (0: from the start).
    double skipAfter = 0;
    // Called once, on the main thread: a rewarded video played to its end; the ad was closed
    // (watched: it had played to its end); the creative was clicked.
    std::function<void()> finished;
    std::function<void(bool watched)> closed;
    std::function<void()> clicked;
    // Set by networks whose ad screen ends with the application (it is then taken down unclosed).
    std::function<void()> gone;
};

class AdScreen {
public:
    // Screen size and safe area in pixels, and pixels per dp; set each frame from the UI.
    void setScreen(Vector2 size, const UiRect& safe);
    Vector2 screenSize() const { return screen_; }
    float scale() const;

    // Opens a full-screen ad; false when one is already showing.
    bool open(FullScreenAd ad);
    bool showing() const { return showing_; }
    // Takes the full-screen ad down without its close report (the application left meanwhile).
    FullScreenAd takeDown();
    bool endsWithApplication() const { return showing_ && bool(ad_.gone); }
    bool closable() const;
    bool close();  // as the close control; false when not closable

    // Advances the ad by unscaled seconds, answers the pointer, lets the viewer act.
    void update(double seconds, const AdPointer& pointer, AdViewer viewer);
    void setBanners(std::vector<ShownBanner> banners) { banners_ = std::move(banners); }

    // Where things are, in screen pixels.
    UiRect bannerRect(const ShownBanner& banner) const;
    UiRect creativeRect() const;
    UiRect closeRect() const;
    std::vector<UiRect> covered() const;  // where the ads take the pointer
    std::vector<AdOnScreen> onScreen() const;
    void draw(DrawList2D& out) const;

private:
    void finishVideo();
    void drawBanner(DrawList2D& out, const ShownBanner& banner) const;
    void drawFullScreen(DrawList2D& out) const;

    Vector2 screen_{1280, 720};
    UiRect safe_{0, 0, 1280, 720};
    std::vector<ShownBanner> banners_;
    FullScreenAd ad_;
    bool showing_ = false;
    bool videoDone_ = false;
    double elapsed_ = 0;
    bool pressedClose_ = false, pressedCreative_ = false;
};

}  // namespace kestrel
