/*
 * Keeps the clips read so far and runs the animation step over the registered players and
 * animators. clip() answers from its cache, and otherwise checks the name, loads the file and
 * remembers the result. Players and animators register themselves from onEnable and onDisable; the
 * lists hold bare pointers and own nothing, so an object must be removed before it is destroyed.
 */
#include "platform/animation/animation_world.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/core/engine.h"

namespace kestrel {

namespace {
// Clip names may use folders ("soldier/Run") but never leave content/animations/.
bool plainClipName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find("//") != std::string::npos) return false;
    // Looks at the first character of each folder or file part. For "soldier/Run", end is 7 and
    // start moves to 8, then end is 11 and start becomes 12, which ends the loop. The earlier test
    // for a trailing slash keeps start from landing on the end of the string.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        if (name[start] == '.') return false;  // ".", ".." and hidden files
        start = end + 1;
    }
    return true;
}

// Fills the gap with the last entry instead of shifting the rest, so order is not kept: removing A
// from A, B, C leaves C, B. An item that is not listed is ignored.
template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    auto found = std::find(list.begin(), list.end(), &item);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}
}  // namespace

AnimationWorld::AnimationWorld(Engine& engine) : engine_(engine) {}

std::unique_ptr<AnimationWorld> AnimationWorld::create(Engine& engine) {
    return std::make_unique<AnimationWorld>(engine);
}

AnimationClipRef AnimationWorld::clip(const std::string& name, Status& status) {
    if (auto cached = clips_.find(name); cached != clips_.end()) return cached->second;
    if (!plainClipName(name)) {
        status =
            Status::failure("animation clip \"" + name + "\": not a clip name under animations/");
        return nullptr;
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string shortName = name.substr(name.rfind('/') + 1);
    AnimationClipRef loaded = AnimationClip::load(
        engine_.contentPath("animations/" + name + ".json"), std::move(shortName), status);
    // Only successes are cached, under the full name with its folders; a clip that failed is read
    // again at the next request.
    if (loaded) clips_.emplace(name, loaded);
    return loaded;
}

void AnimationWorld::animate(float deltaTime) {
    // Players and animators only change their own state here, so the lists stay put.
    for (ClipPlayer* player : players_)
        player->advance(deltaTime);
    for (Animator* animator : animators_)
        animator->endAnimationStep();
}

void AnimationWorld::add(ClipPlayer& player) {
    players_.push_back(&player);
}
void AnimationWorld::remove(ClipPlayer& player) {
    removeFrom(players_, player);
}
void AnimationWorld::add(Animator& animator) {
    animators_.push_back(&animator);
}
void AnimationWorld::remove(Animator& animator) {
    removeFrom(animators_, animator);
}

}  // namespace kestrel
