/*
 * Draws two random times and passes them to begin, which resets "nextlevelplay" and starts the
 * load and bar sequences.
 */
#include "frontend/loadmenu.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;

namespace {
constexpr int kMenuScene = 1;
constexpr float kLeastLoadTime = 6, kMostLoadTime = 8;
// The load starts 3 + 6 to 8 = 9 to 11 s in, and the bar ends at 8 to 10 s. The draws are
// independent, so either can come first.
constexpr float kLeastBarTime = 8, kMostBarTime = 10;
}  // namespace

void loadmenu::describe(Describe<loadmenu>& d) {
    d.inherit<LoadingBarScreen>()
        .op("LoadScene", &loadmenu::LoadScene)
        .op("LoadingProgress", &loadmenu::LoadingProgress);
}

void loadmenu::onStart() {
    // An earlier call to begin has already started both sequences, so drawing again would run a
    // second pair.
    if (begun_) return;
    const float loadTime = engine().random().range(kLeastLoadTime, kMostLoadTime);
    const float barTime = engine().random().range(kLeastBarTime, kMostBarTime);
    begin(loadTime, barTime);
}

void loadmenu::begin(float loadTime, float barTime) {
    begun_ = true;
    loadTime_ = loadTime;
    barTime_ = barTime;
    engine().profile().setInt("nextlevelplay", 0);
    startSequence(LoadScene(loadTime));
    startSequence(LoadingProgress(barTime));
}

Sequence loadmenu::LoadScene(float maxLoadingTime) {
    return loadAfter(maxLoadingTime, kMenuScene, "");
}

Sequence loadmenu::LoadingProgress(float maxLoadingTime) {
    return fillOverTime(maxLoadingTime, false);
}
