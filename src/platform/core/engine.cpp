#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/random.h"
#include "platform/core/scene_list.h"
#include "platform/core/template_library.h"

#ifndef KESTREL_CONTENT_DIR
#define KESTREL_CONTENT_DIR "content"
#endif

namespace kestrel {
namespace {
Engine* currentEngine = nullptr;
}

Engine* Engine::current() {
    return currentEngine;
}

void Engine::makeCurrent() {
    assert((!currentEngine || currentEngine == this) &&
           "another engine is the current one: destroy it first (one game runs at a time)");
    if (!currentEngine) currentEngine = this;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), sequences_(time_, log_), scheduler_(time_, log_) {
    if (options_.contentDir.empty()) options_.contentDir = KESTREL_CONTENT_DIR;
    log_.setEcho(options_.echoLog);
    random_ = std::make_unique<Random>(options_.seed);
    sceneList_ = std::make_unique<SceneList>();
    std::string listPath = contentPath("build.json");
    if (Status status = sceneList_->load(listPath); !status) log_.error(status.message());
    templates_ = std::make_unique<TemplateLibrary>(options_.contentDir);
    activeScene_ = std::make_unique<Scene>("Untitled", -1, "");
    persistentScene_ = std::make_unique<Scene>("KeepAcrossLoads", -1, "");
}

Engine::~Engine() {
    // Orderly teardown: every object gets its disable and destroy hooks, as on a quit.
    unloadScene(false);
    if (currentEngine == this) currentEngine = nullptr;
}

// The frame. Each step is one pass over the live behaviours or one runner; the order is the one
// the game relies on (engine-semantics §1.4). Destroys requested during a pass are applied at the
// end of that pass, so no pass ever sees an object disappear under it.
void Engine::runFrame(double realDelta) {
    // 0. a scene load requested last frame replaces the scene now, before anything runs on it
    applyPendingSceneLoad();
    // destroys asked for between frames (by the app or a test) apply before anything runs
    purgeDestroyed();
    // the clock: game time advances by the scaled, capped delta; k physics steps are due
    int physicsSteps = time_.beginFrame(realDelta);
    // 1. behaviours enabled since the last pass get onStart before their first other hook
    flushPendingStarts();
    // 2. fixed physics steps, 0 or more, in game time
    runPhysicsSteps(physicsSteps);
    // 3. input: the sources are read once, so every hook of the frame sees the same state
    eachSubsystem([](Subsystem& s) { s.beforeFrameHooks(); });
    // 4. per-frame hooks
    flushPendingStarts();
    dispatch(frame_hook::kFrame, [](Behaviour& b) { b.onFrame(); });
    purgeDestroyed();
    // worlds that act on what the frame hooks asked for (navigation agents, movers)
    eachSubsystem([&](Subsystem& s) { s.afterFrameHooks(time_.deltaTime()); });
    purgeDestroyed();
    // 5. waits that are due resume; scheduled operations and delayed destroys fire
    sequences_.resumeFrameWaits();
    scheduler_.fireDueCalls();
    destroyDueObjects();
    purgeDestroyed();
    // 6. the animation step: clip players and animators advance and write their nodes
    eachSubsystem([&](Subsystem& s) { s.animate(time_.deltaTime()); });
    // 7. late per-frame hooks
    flushPendingStarts();
    dispatch(frame_hook::kLateFrame, [](Behaviour& b) { b.onLateFrame(); });
    purgeDestroyed();
    // 8. rendering (headless backends only keep state)
    eachSubsystem([](Subsystem& s) { s.render(); });
    // 9. one immediate-mode GUI pass
    eachSubsystem([](Subsystem& s) { s.beginGui(); });
    dispatch(frame_hook::kGui, [](Behaviour& b) { b.onGui(); });
    eachSubsystem([](Subsystem& s) { s.endGui(); });
    purgeDestroyed();
    // 10. sequences waiting for the end of the frame
    sequences_.resumeEndOfFrame();
    flushPendingStarts();
    purgeDestroyed();
    eachSubsystem([](Subsystem& s) { s.endOfFrame(); });
}

void Engine::runFrames(int count, double realDelta) {
    for (int i = 0; i < count && !quitRequested_; ++i)
        runFrame(realDelta);
}

void Engine::runSeconds(double seconds, double realDelta) {
    double start = time_.unscaledTimeAsDouble();
    while (!quitRequested_ && time_.unscaledTimeAsDouble() - start < seconds - 1e-9)
        runFrame(realDelta);
}

void Engine::setPaused(bool paused) {
    eachSubsystem([&](Subsystem& s) { s.paused(paused); });
}

void Engine::destroyDueObjects() {
    for (Handle late : scheduler_.takeDueDestroys()) {
        Object* target = HandleTable::resolve(late);
        if (auto* object = dynamic_cast<GameObject*>(target))
            destroy(*object);
        else if (auto* component = dynamic_cast<Component*>(target))
            destroy(*component);
    }
}

void Engine::runPhysicsSteps(int steps) {
    for (int step = 0; step < steps; ++step) {
        time_.beginFixedStep();
        flushPendingStarts();
        dispatch(frame_hook::kPhysicsStep, [](Behaviour& b) { b.onPhysicsStep(); });
        // the simulation: worlds take up moved nodes, step, then deliver triggers and contacts
        eachSubsystem([](Subsystem& s) { s.beforePhysicsStep(); });
        eachSubsystem([&](Subsystem& s) { s.physicsStep(time_.fixedDeltaTime()); });
        eachSubsystem([](Subsystem& s) { s.afterPhysicsStep(); });
        time_.endFixedStep();
        purgeDestroyed();
    }
}

Subsystem& Engine::addSubsystem(std::unique_ptr<Subsystem> subsystem) {
    Subsystem& added = *subsystem;
    subsystemsByType_.clear();  // the new one may answer for a type before one found earlier
    if (viewpointAnnounced_) added.viewpointChanged(viewpoint_.get());
    if (walkingSubsystems_)
        waitingSubsystems_.push_back(std::move(subsystem));
    else
        insertSubsystem(std::move(subsystem));
    return added;
}

void Engine::announceViewpoint(Transform* node) {
    viewpoint_ = node;
    viewpointAnnounced_ = true;
    eachSubsystem([node](Subsystem& s) { s.viewpointChanged(node); });
}

void Engine::forEachSubsystem(const std::function<void(const Subsystem&)>& visit) const {
    for (auto* list : {&subsystems_, &waitingSubsystems_})
        for (auto& subsystem : *list)
            visit(*subsystem);
}

void Engine::insertSubsystem(std::unique_ptr<Subsystem> subsystem) {
    auto at = std::upper_bound(subsystems_.begin(), subsystems_.end(), subsystem->order(),
                               [](int order, const auto& entry) { return order < entry->order(); });
    subsystems_.insert(at, std::move(subsystem));
}

void Engine::flushPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Behaviour>> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (Ref<Behaviour>& ref : batch) {
            Behaviour* behaviour = ref.get();
            if (!behaviour) continue;
            behaviour->startQueued_ = false;
            // A behaviour disabled before its turn is queued again when it is enabled.
            if (behaviour->started_ || !behaviour->enabledState_ || behaviour->isDestroying())
                continue;
            behaviour->started_ = true;
            behaviour->onStart();
            behaviour->refreshDispatch();
        }
    }
}

std::string Engine::contentPath(std::string_view relative) const {
    if (relative.empty() || relative.front() == '/' ||
        relative.find("..") != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos)
        return {};
    return options_.contentDir + "/" + std::string(relative);
}

}  // namespace kestrel
