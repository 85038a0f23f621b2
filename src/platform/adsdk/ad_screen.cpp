/*
 * Runs and draws the ads on the screen: at most one full-screen ad, plus the banners handed over
 * from outside. open() stores an ad and restarts its clock; update() then advances elapsed_, ends
 * a video, answers the pointer and lets the simulated viewer close, while draw() and onScreen()
 * only read that state. Every rectangle is worked out afresh from screen_ and safe_, so
 * setScreen() has to come before update() and draw() for hit tests and picture to agree. The ad's
 * callbacks run directly inside update() and close(), so a listener may call back into this
 * object.
 */
#include "platform/adsdk/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/draw_list_2d.h"

namespace kestrel {
namespace {

constexpr Color kBackdrop{0.04f, 0.04f, 0.07f, 0.96f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCloseColor{0.15f, 0.15f, 0.15f, 0.9f};
constexpr Color kTrack{0.25f, 0.25f, 0.28f, 1};
constexpr Color kProgress{0.98f, 0.82f, 0.2f, 1};
constexpr Color kBannerColor{0.1f, 0.55f, 0.6f, 1};
constexpr Color kRectangleColor{0.75f, 0.2f, 0.35f, 1};
constexpr Color kMark{0.98f, 0.8f, 0.2f, 1};
constexpr Color kMarkWords{0.1f, 0.1f, 0.1f, 1};
// The simulated viewer that skips closes a video this long after it starts.
constexpr double kSkipperPatience = 1;

Color shaded(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a};
}

const char* kindName(FullScreenAd::Look look) {
    switch (look) {
        case FullScreenAd::Look::Interstitial:
            return "interstitial";
        case FullScreenAd::Look::Video:
            return "video";
        case FullScreenAd::Look::RewardedVideo:
            return "rewarded video";
    }
    return "?";
}

// Rounds up, so a countdown reads 1 until its time has really passed: 4.2 gives "5", 0.3 gives
// "1", and a negative rest is held at "0".
std::string wholeSeconds(double seconds) {
    return std::to_string(int(std::ceil(std::max(seconds, 0.0))));
}

}  // namespace

void AdScreen::setScreen(Vector2 size, const UiRect& safe) {
    screen_ = size;
    safe_ = safe;
}

// Pixels per dp: the screen is taken as 480 dp across its short side (a large phone held
// sideways), so a 720-pixel-tall window draws 1.5 pixels a dp.
float AdScreen::scale() const {
    // The floor of 1 keeps a dp from shrinking below a pixel: a 1280x360 window works out at 0.75
    // and is drawn at 1.
    return std::max(1.0f, std::min(screen_.x, screen_.y) / 480.0f);
}

bool AdScreen::open(FullScreenAd ad) {
    // A refused ad is destroyed with the parameter, and none of its callbacks runs; the false
    // result is the only sign of it.
    if (showing_) return false;
    ad_ = std::move(ad);
    showing_ = true;
    // takeDown() leaves the clock, the video flag and the press flags as they were, so the next ad
    // must reset them here or it would start already finished or already pressed.
    videoDone_ = false;
    elapsed_ = 0;
    pressedClose_ = pressedCreative_ = false;
    return true;
}

// Hands the ad to the caller, who decides which callback to run. showing_ is already false by
// then, so a listener called on the returned ad can open the next one.
FullScreenAd AdScreen::takeDown() {
    showing_ = false;
    FullScreenAd ad = std::move(ad_);
    // A moved-from ad has unspecified contents; assigning a fresh one makes sure that no callback,
    // nor anything it captured, lingers in ad_.
    ad_ = {};
    return ad;
}

bool AdScreen::closable() const {
    if (!showing_) return false;
    switch (ad_.look) {
        case FullScreenAd::Look::Interstitial:
            return elapsed_ >= ad_.length;
        case FullScreenAd::Look::Video:
        case FullScreenAd::Look::RewardedVideo:
            // videoDone_ matters when skipAfter is longer than the video: with length 15 and
            // skipAfter 30 the control comes at 15 seconds, not 30. A skipAfter of 0 makes the
            // video closable from its first moment.
            return elapsed_ >= ad_.skipAfter || videoDone_;
    }
    return false;
}

bool AdScreen::close() {
    if (!closable()) return false;
    // Read before takeDown(), which empties ad_. An interstitial counts as watched because it is
    // closable only once its countdown is over.
    const bool watched = ad_.look == FullScreenAd::Look::Interstitial || videoDone_;
    FullScreenAd ad = takeDown();
    if (ad.closed) ad.closed(watched);
    return true;
}

void AdScreen::finishVideo() {
    // The flag goes up before the call, so that closable() already counts the video as ended when
    // the listener runs, and later updates do not report the end again.
    videoDone_ = true;
    if (ad_.finished) ad_.finished();
}

void AdScreen::update(double seconds, const AdPointer& pointer, AdViewer viewer) {
    if (!showing_) return;
    // A negative step counts as zero, so the ad's clock never runs backwards.
    elapsed_ += std::max(seconds, 0.0);
    const bool video = ad_.look != FullScreenAd::Look::Interstitial;
    if (video && !videoDone_ && elapsed_ >= ad_.length) finishVideo();

    // The close control and the creative answer a press released where it began.
    if (pointer.down) {
        // Both flags are decided anew at each press. A press on the close control's place before
        // it is closable does not arm it: pressed at 4.9 s of a 5 s countdown and released at 5.1
        // s, it closes nothing.
        pressedClose_ = closable() && closeRect().contains(pointer.at);
        pressedCreative_ = !pressedClose_ && creativeRect().contains(pointer.at);
    }
    if (pointer.up) {
        // The press is handled before the release, so a tap whose two edges fall in one frame
        // still counts. Sliding off the control before letting go cancels it.
        const bool onClose = pressedClose_ && closeRect().contains(pointer.at);
        const bool onCreative = pressedCreative_ && creativeRect().contains(pointer.at);
        pressedClose_ = pressedCreative_ = false;
        // close() has emptied ad_, and its listener may have opened another ad, so nothing further
        // down may act on it in this call.
        if (onClose && close()) return;
        if (onCreative && ad_.clicked) ad_.clicked();
    }

    // For a video of 15 s with skipAfter 5, Watch closes at 15 s and Skip at 5 s; with skipAfter
    // 0, Skip waits for kSkipperPatience and closes at 1 s. Both close an interstitial as soon as
    // its countdown ends.
    switch (viewer) {
        case AdViewer::Player:
            break;
        case AdViewer::Watch:
            if (closable() && (!video || videoDone_)) close();
            break;
        case AdViewer::Skip:
            if (closable() && (!video || videoDone_ || elapsed_ >= kSkipperPatience)) close();
            break;
    }
}

// ---- where things are ---------------------------------------------------------------------

UiRect AdScreen::bannerRect(const ShownBanner& banner) const {
    const float px = scale();
    const float width =
        banner.size.width == AdSize::kFullWidth ? safe_.width : float(banner.size.width) * px;
    float height = float(banner.size.height) * px;
    if (banner.size.width == AdSize::kFullWidth) {
        // The smart banner: full width, as tall as the screen's height in dp allows.
        const float heightDp = screen_.y / px;
        // The height in the banner's size is replaced here. A 1280x720 screen has 1.5 pixels a dp
        // and so is 480 dp tall, which gives 50 dp or 75 pixels; a 720x1280 one is about 853 dp
        // tall and gets 90 dp or 135 pixels.
        height = (heightDp <= 400 ? 32.0f : heightDp <= 720 ? 50.0f : 90.0f) * px;
    }
    // Positions are taken from the safe area, not the screen. A banner wider than the safe area
    // gets a left edge outside it when centred or set to the right.
    const float left = safe_.x, right = safe_.x + safe_.width - width;
    const float top = safe_.y, bottom = safe_.y + safe_.height - height;
    const float middleX = safe_.x + (safe_.width - width) / 2;
    const float middleY = safe_.y + (safe_.height - height) / 2;
    switch (banner.position) {
        case AdPosition::Top:
            return {middleX, top, width, height};
        case AdPosition::Bottom:
            return {middleX, bottom, width, height};
        case AdPosition::TopLeft:
            return {left, top, width, height};
        case AdPosition::TopRight:
            return {right, top, width, height};
        case AdPosition::BottomLeft:
            return {left, bottom, width, height};
        case AdPosition::BottomRight:
            return {right, bottom, width, height};
        case AdPosition::Center:
            return {middleX, middleY, width, height};
    }
    return {};
}

// Placed by shares of the whole screen. It ends at 0.72 of the height, which leaves room below for
// a video's progress bar and status line.
UiRect AdScreen::creativeRect() const {
    const float width = screen_.x * 0.7f, height = screen_.y * 0.6f;
    return {(screen_.x - width) / 2, screen_.y * 0.12f, width, height};
}

UiRect AdScreen::closeRect() const {
    // On a 1280x720 screen that is all safe area, the scale of 1.5 gives a 42-pixel square at x
    // 1220, y 18.
    const float size = 28 * scale();
    const float margin = 12 * scale();
    return {safe_.x + safe_.width - size - margin, safe_.y + margin, size, size};
}

std::vector<UiRect> AdScreen::covered() const {
    std::vector<UiRect> areas;
    // A full-screen ad takes the pointer over the whole screen, not just over its creative, so
    // presses on the backdrop do not fall through.
    if (showing_) areas.push_back({0, 0, screen_.x, screen_.y});
    for (const ShownBanner& banner : banners_)
        areas.push_back(bannerRect(banner));
    return areas;
}

std::vector<AdOnScreen> AdScreen::onScreen() const {
    std::vector<AdOnScreen> shown;
    for (const ShownBanner& banner : banners_) {
        AdOnScreen ad;
        ad.kind = "banner";
        ad.network = banner.network;
        ad.unit = banner.unit;
        ad.rect = bannerRect(banner);
        shown.push_back(ad);
    }
    // The full-screen ad comes last in the list, in the same order as draw() paints.
    if (showing_) {
        AdOnScreen ad;
        ad.kind = kindName(ad_.look);
        ad.network = ad_.network;
        ad.unit = ad_.unit;
        ad.rect = {0, 0, screen_.x, screen_.y};
        ad.closable = closable();
        if (ad.closable) ad.closeControl = closeRect();
        const bool video = ad_.look != FullScreenAd::Look::Interstitial;
        // elapsed_ goes on growing after the video's end, hence the caps: 20 s into a 15 s video
        // is still a progress of 1 with 0 seconds left.
        ad.progress = video ? float(std::min(elapsed_ / ad_.length, 1.0)) : 0;
        ad.secondsLeft = float(std::max(ad_.length - elapsed_, 0.0));
        shown.push_back(ad);
    }
    return shown;
}

// ---- drawing ----------------------------------------------------------------------------------

void AdScreen::draw(DrawList2D& out) const {
    // Banners go first, so that the full-screen backdrop is painted over them.
    for (const ShownBanner& banner : banners_)
        drawBanner(out, banner);
    if (showing_) drawFullScreen(out);
}

void AdScreen::drawBanner(DrawList2D& out, const ShownBanner& banner) const {
    const UiRect rect = bannerRect(banner);
    const bool rectangle_ = banner.size == AdSize::mediumRectangle();
    const Color color = rectangle_ ? kRectangleColor : kBannerColor;
    out.fill(rect, shaded(color, 0.6f), "ad: banner");
    const float border = std::max(2.0f, scale());
    out.fill({rect.x + border, rect.y + border, rect.width - 2 * border, rect.height - 2 * border},
             color, "ad: banner");
    // The little "Ad" mark in the corner, as every network puts on its banners.
    const float mark = std::min(rect.height * 0.4f, 14 * scale());
    // The mark is limited by the banner's height and by a size in dp: on a 75-pixel banner at
    // scale 1.5 it is the smaller of 30 and 21, so 21 pixels high and 33.6 wide.
    out.labelledBox({rect.x + border, rect.y + border, mark * 1.6f, mark}, kMark, "Ad", mark * 0.8f,
                    kMarkWords, "ad: banner");
    const float words = std::min(rect.height * 0.3f, 12 * scale());
    // A medium rectangle keeps its name in the upper half, to leave room for the network and unit
    // beneath; other banners centre the name's box on their full height.
    out.text({rect.x, rect.y, rect.width, rect.height * (rectangle_ ? 0.5f : 1.0f)},
             std::string(banner.size.name) + " ad", words, kWhite, "ad: banner");
    if (rectangle_)
        out.text({rect.x, rect.y + rect.height * 0.5f, rect.width, rect.height * 0.3f},
                 banner.network + " " + banner.unit, words * 0.7f, kWhite, "ad: banner");
}

void AdScreen::drawFullScreen(DrawList2D& out) const {
    const float px = scale();
    out.fill({0, 0, screen_.x, screen_.y}, kBackdrop, "ad: full screen");
    const UiRect creative = creativeRect();
    out.fill(creative, ad_.color, "ad: creative");
    const bool video = ad_.look != FullScreenAd::Look::Interstitial;
    if (video) {
        // Moving bands across the picture, so a video plainly plays (and stops when it ends).
        const double played = std::min(elapsed_, ad_.length);
        for (int band = 0; band < 4; ++band) {
            // Each band starts a quarter of a sweep after the one before and wraps about every 2.9
            // s. The start stays below 0.8 of the width and a band is 0.2 wide, so it never leaves
            // the creative: at 2 s band 1 stands at 0.95 * 0.8 = 0.76.
            const float along =
                float(std::fmod(played * 0.35 + band * 0.25, 1.0)) * (creative.width * 0.8f);
            out.fill({creative.x + along, creative.y, creative.width * 0.2f, creative.height},
                     shaded(ad_.color, 0.75f + 0.08f * float(band)), "ad: creative");
        }
    }
    const char* title = ad_.look == FullScreenAd::Look::RewardedVideo ? "Rewarded video"
                        : video                                       ? "Video ad"
                                                                      : "Advertisement";
    out.text({creative.x, creative.y + creative.height * 0.3f, creative.width, 40 * px}, title,
             22 * px, kWhite, "ad: title");
    out.text({creative.x, creative.y + creative.height * 0.55f, creative.width, 20 * px},
             ad_.network + "  " + ad_.unit, 11 * px, kWhite, "ad: title");

    if (video) {
        const UiRect track{creative.x, creative.y + creative.height + 14 * px, creative.width,
                           8 * px};
        out.fill(track, kTrack, "ad: progress");
        const float share = float(std::clamp(elapsed_ / ad_.length, 0.0, 1.0));
        out.fill({track.x, track.y, track.width * share, track.height}, kProgress, "ad: progress");
        std::string status;
        // A rewarded video counts down to its end even while it can be closed; a plain one counts
        // to its close control, then to its end. With length 15 and skipAfter 5, 3.2 s in reads
        // "Skip in 2 s" and 6.5 s in reads "9 s".
        if (videoDone_)
            status = ad_.look == FullScreenAd::Look::RewardedVideo ? "Reward earned" : "Done";
        else if (ad_.look == FullScreenAd::Look::RewardedVideo)
            status = "Reward in " + wholeSeconds(ad_.length - elapsed_) + " s";
        else if (!closable())
            status = "Skip in " + wholeSeconds(ad_.skipAfter - elapsed_) + " s";
        else
            status = wholeSeconds(ad_.length - elapsed_) + " s";
        out.text({track.x, track.y + track.height + 4 * px, track.width, 18 * px}, status, 11 * px,
                 kWhite, "ad: progress");
    }

    const UiRect close = closeRect();
    // An interstitial shows its countdown where the control will appear. A video leaves the place
    // empty until then, as its status line carries the count.
    if (closable()) {
        out.labelledBox(close, kCloseColor, "X", close.height * 0.6f, kWhite, "ad: close");
    } else if (!video) {
        // The box reaches 60 dp further left to fit the words, and right alignment keeps their end
        // at the control's right edge.
        out.text({close.x - 60 * px, close.y, close.width + 60 * px, close.height},
                 "Close in " + wholeSeconds(ad_.length - elapsed_), 11 * px, kWhite,
                 "ad: countdown", TextAlignment::Right);
    }
}

}  // namespace kestrel
