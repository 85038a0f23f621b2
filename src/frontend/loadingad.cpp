/*
 * Runs two sequences side by side for the same time: one fills the bar, the other waits, takes the
 * rectangle banner down and deactivates the object. The shared duration keeps the full bar and the
 * hiding together.
 */
#include "frontend/loadingad.h"

#include "ads/admanager.h"
#include "platform/core/engine.h"

using namespace kestrel;

namespace {
constexpr float kShowTime = 4;
}  // namespace

void LoadingAd::describe(Describe<LoadingAd>& d) {
    d.inherit<LoadingBarScreen>()
        .op("LoadBar", &LoadingAd::LoadBar)
        .op("LoadingProgress", &LoadingAd::LoadingProgress);
}

// Hiding the object stopped the last cycle's sequences, so every showing starts a full new one.
void LoadingAd::onEnable() {
    startSequence(LoadBar(kShowTime));
    startSequence(LoadingProgress(kShowTime));
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdmobBannerRectangle();
        ads->ShowBanner();
    }
}

Sequence LoadingAd::LoadBar(float maxLoadingTime) {
    return fillOverTime(maxLoadingTime, false);
}

Sequence LoadingAd::LoadingProgress(float maxLoadingTime) {
    co_await wait(maxLoadingTime);
    if (AdManager* ads = AdManager::Instance()) ads->HideAdmobBannerRectangle();
    // Comes last because deactivating the object stops its sequences, this one included.
    gameObject().setActive(false);
}
