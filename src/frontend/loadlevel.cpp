/*
 * Starts two independent sequences, one that loads the named scene and one that fills the bar. The
 * bar is full after 4 s, but the load begins only after 3 + 4 = 7 s and then drives the bar with
 * its own progress.
 */
#include "frontend/loadlevel.h"

#include "platform/core/engine.h"

using namespace kestrel;

namespace {
constexpr float kLoadTime = 4, kBarTime = 4;
}  // namespace

void LoadLevel::describe(Describe<LoadLevel>& d) {
    d.inherit<LoadingBarScreen>()
        .field("LevelName", &LoadLevel::LevelName)
        .op("LoadScene", &LoadLevel::LoadScene)
        .op("LoadingProgress", &LoadLevel::LoadingProgress);
}

void LoadLevel::onStart() {
    startSequence(LoadScene(kLoadTime));
    startSequence(LoadingProgress(kBarTime));
}

Sequence LoadLevel::LoadScene(float maxLoadingTime) {
    // Without a scene to go to the screen would wait forever for nothing: say so at once.
    if (LevelName.empty() || LevelName[0].empty())
        engine().log().error("LoadLevel on \"" + gameObject().name() +
                             "\": LevelName[0] names no scene to load");
    // The -1 makes loadAfter go by name; an empty list passes an empty name instead of reading
    // element 0.
    return loadAfter(maxLoadingTime, -1, LevelName.empty() ? "" : LevelName[0]);
}

Sequence LoadLevel::LoadingProgress(float maxLoadingTime) {
    return fillOverTime(maxLoadingTime, true);
}
