#pragma once
// The animation world: advances every shown clip player and animator in the animation step of
// the frame (after the frame hooks, before the late frame hooks) and keeps the clip files read so
// far. Players and animators join it when they are enabled and shown, and leave when they stop
// being so, so the step never walks the scene. There is no device behind it: the state it keeps
// is what the renderer poses models from.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"

namespace kestrel {

class Engine;
class ClipPlayer;
class Animator;

class AnimationWorld final : public Subsystem {
public:
    explicit AnimationWorld(Engine& engine);
    static std::unique_ptr<AnimationWorld> create(Engine& engine);

    std::string_view name() const override { return "animation"; }
    int order() const override { return subsystem_order::kAnimation; }
    void animate(float deltaTime) override;

    // The clip content/animations/NAME.json, read once; null with the status saying why.
    AnimationClipRef clip(const std::string& name, Status& status);

    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t playerCount() const { return players_.size(); }
    size_t animatorCount() const { return animators_.size(); }

private:
    Engine& engine_;
    std::unordered_map<std::string, AnimationClipRef> clips_;
    std::vector<ClipPlayer*> players_;
    std::vector<Animator*> animators_;
};

}  // namespace kestrel
