/*
 * Polls Escape every frame to load scene 0, while scene 2 is loaded only when `next` is called.
 */
#include "mission/descripotion.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace {
constexpr int kStartScene = 0;
constexpr int kNextScene = 2;
}  // namespace

void descripotion::onFrame() {
    if (engine().input().keyDown(kestrel::Key::Escape)) engine().loadScene(kStartScene);
}

void descripotion::next() {
    engine().loadScene(kNextScene);
}
