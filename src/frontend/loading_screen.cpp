#include "frontend/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "ads/admanager.h"
#include "platform/core/async_load.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"

using namespace kestrel;

namespace {
// Before the loading screens show their ad and their progress.
constexpr float kFirstWait = 3;
}  // namespace

std::string LoadingBarScreen::percentText(float fill) {
    // NaN (a zero time) reads as full: there was nothing to wait for.
    const float shown = std::isnan(fill) ? 1.f : std::clamp(fill, 0.f, 1.f);
    return std::to_string(int(shown * 100)) + "%";
}

Sequence LoadingBarScreen::fillOverTime(float maxLoadingTime, bool logFill) {
    float t = 0;
    do {
        t += engine().time().deltaTime();
        // A zero or negative time fills the bar at once, as a frame longer than the time does.
        const float fill = maxLoadingTime > 0 ? std::min(t / maxLoadingTime, 1.f) : 1.f;
        if (Image* bar = loadingBar.get()) bar->fillAmount = fill;
        if (Text* percent = Loadingpercent.get()) percent->text = percentText(fill);
        if (logFill) engine().log().info(formatShortest(fill));
        co_await endOfFrame();
    } while (t < maxLoadingTime);
}

Sequence LoadingBarScreen::loadAfter(float maxLoadingTime, int buildIndex, std::string sceneName) {
    co_await wait(kFirstWait);
    if (AdManager* ads = AdManager::Instance()) ads->ShowAdmobBannerRectangle();
    co_await wait(maxLoadingTime);
    async =
        buildIndex >= 0 ? engine().loadSceneAsync(buildIndex) : engine().loadSceneAsync(sceneName);
    // The scene change ends this sequence; a refused load (logged by the engine) leaves the
    // screen where it is, its bar full.
    while (!async->isDone()) {
        if (Image* bar = loadingBar.get()) bar->fillAmount = async->progress();
        co_await nextFrame();
    }
}
