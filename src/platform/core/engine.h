#pragma once
// The engine: owns the loaded scenes, time, the log, randomness, the subsystems (devices, worlds,
// input and the profile store: subsystem.h) and the sequence and schedule runners, and runs the
// frame (Engine::runFrame). Tests make a fresh one per test; the app makes one for the run.
// The engine names no module above core: each subsystem is made by its own module, on first use.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/component_index.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_list.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/sequence.h"
#include "platform/core/status.h"
#include "platform/core/subsystem.h"
#include "platform/core/time.h"

namespace kestrel {

class Random;
class Input;
class ProfileStore;
class SceneList;
class SceneData;
class TemplateLibrary;
class AsyncLoad;

// Which backends the engine's subsystems use: headless ones keep state and touch no device
// (tests, CI, the autoplay); device ones open the window, the GL context and the sound card.
enum class Devices { Headless, Real };

struct EngineOptions {
    Devices devices = Devices::Headless;
    std::string contentDir;   // the content/ folder; empty: the source tree's content/
    std::string profilePath;  // empty: an in-memory profile that is never written (tests)
    uint64_t seed = 0;        // one generator for all of the game's randomness
    bool echoLog = true;      // log lines to stderr as well
};

class Engine {
public:
    static constexpr double kHeadlessFrame = 1.0 / 60;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game, for the game's static singletons (MainMenu::Instance);
    // null while no engine claims it. Tests make several engines, so making one claims nothing.
    static Engine* current();
    // Makes this the engine current() answers until it is destroyed. The runner claims it for
    // the run and the test fixture for each test's engine; asserts while another one holds it.
    void makeCurrent();

    // ---- the frame ------------------------------------------------------------------------
    void runFrame(double realDelta = kHeadlessFrame);
    void runFrames(int count, double realDelta = kHeadlessFrame);
    // Runs headless frames until `seconds` of real time have passed.
    void runSeconds(double seconds, double realDelta = kHeadlessFrame);

    // ---- services -------------------------------------------------------------------------
    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return *random_; }
    // The input layer and the profile store are subsystems like the others, made on first use;
    // these read as engine.input(), and instantiate where the caller includes their module.
    template <class T = Input>
    T& input() {
        return subsystem<T>();
    }
    template <class T = ProfileStore>
    T& profile() {
        return subsystem<T>();
    }
    SequenceRunner& sequences() { return sequences_; }
    Scheduler& scheduler() { return scheduler_; }
    const std::string& contentDir() const { return options_.contentDir; }
    // A path under content/; names that try to leave it (absolute, "..") give an empty string.
    std::string contentPath(std::string_view relative) const;

    const EngineOptions& options() const { return options_; }

    // ---- subsystems ---------------------------------------------------------------------
    // The subsystem of type T, made on first use by T::create(Engine&) (see subsystem.h).
    template <class T>
    T& subsystem() {
        static_assert(std::is_base_of_v<Subsystem, T>, "T must derive from kestrel::Subsystem");
        if (T* found = findSubsystem<T>()) return *found;
        std::unique_ptr<T> made = T::create(*this);
        T& added = *made;
        addSubsystem(std::move(made));
        return added;
    }
    // The subsystem of type T if one was made; null otherwise (a world nobody used).
    // Asked many times a frame (engine.input()), so what a type found is kept by the type.
    template <class T>
    T* findSubsystem() const {
        const size_t slot = detail::typeQuerySlot<T>();
        if (slot < subsystemsByType_.size() && subsystemsByType_[slot])
            return static_cast<T*>(subsystemsByType_[slot]);
        for (auto* list : {&subsystems_, &waitingSubsystems_})
            for (auto& entry : *list)
                if (auto* found = dynamic_cast<T*>(entry.get())) {
                    if (slot >= subsystemsByType_.size()) subsystemsByType_.resize(slot + 1);
                    subsystemsByType_[slot] = found;
                    return found;
                }
        return nullptr;
    }
    // Adds a subsystem made elsewhere (a test's own backend); it runs in its order() from the
    // next phase on.
    Subsystem& addSubsystem(std::unique_ptr<Subsystem> subsystem);
    // Every subsystem made so far, in the order they run (for the runner's dump).
    void forEachSubsystem(const std::function<void(const Subsystem&)>& visit) const;
    // Tells every subsystem where the player now sees from (Subsystem::viewpointChanged).
    void announceViewpoint(Transform* node);

    // ---- objects --------------------------------------------------------------------------
    // A new active object, root of the active scene unless a parent is given.
    GameObject& createObject(std::string name, Transform* parent = nullptr);

    // While a construction is open, objects and components made get no hooks; finish() runs the
    // hooks of the active ones in creation order (create, enable per behaviour, parents first),
    // cancel() deletes them without any hook. Scene loads, templates and tests build with it.
    class Construction {
    public:
        explicit Construction(Engine& engine);
        ~Construction();
        Construction(const Construction&) = delete;
        void finish();
        void cancel();
        const std::vector<GameObject*>& objects() const { return objects_; }

    private:
        friend class Engine;
        Engine& engine_;
        std::vector<GameObject*> objects_;
        Construction* outer_;
        bool open_ = true;
    };

    // Destroys at the end of the current pass (before rendering at the latest), or after
    // `delaySeconds` of game time. Children go with their parent.
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    // Single-mode scene loads keep this root object and its children.
    void keepAcrossLoads(GameObject& root);

    // A copy of the object template content/templates/NAME.json; null (and one error line) when
    // the template can't be read.
    GameObject* instantiate(std::string_view templateName, Vector3 position = {},
                            Quaternion rotation = {1, 0, 0, 0}, Transform* parent = nullptr);
    TemplateLibrary& templates() { return *templates_; }

    // ---- scenes ---------------------------------------------------------------------------
    const SceneList& sceneList() const { return *sceneList_; }
    // Plain loads apply at the start of the next frame; the rest of this frame runs on the old
    // scene. A scene that fails to load is refused with one error line; the current one stays.
    void loadScene(int buildIndex);
    void loadScene(std::string_view nameOrPath);
    // Parses in the background; activation happens on the main thread at the start of a frame.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view nameOrPath);
    // Loads at once (start of a run, tests). `source` is a scene name, a build index, or a
    // path of a scene file.
    Status openScene(std::string_view source);
    // Loads scene JSON given as text; `label` names it in error lines.
    Status openSceneText(std::string_view json, std::string_view label);
    Scene* activeScene() const { return activeScene_.get(); }
    int activeSceneBuildIndex() const;
    void addSceneLoadedListener(std::function<void(Scene&)> listener);

    // ---- finding (active objects only, unless said) -----------------------------------------
    // By name, or by a path of names ("Player/Camera"); a leading '/' means "must be a root".
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Every object of every loaded scene, depth first in scene order.
    void forEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    // Components of class T or a subclass, in creation order, from every loaded scene (T may
    // also be an interface that component classes implement: the game's seams). Objects
    // still being built are not there yet; ones destroyed during this pass still are, until the
    // end of the pass. The engine keeps an index per type asked for (component_index.h), so
    // this costs what it looks at, not the size of the scene.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        static_assert(!std::is_same_v<T, Transform>, "every object has a node: find the object");
        T* found = nullptr;
        componentIndex_.each<T>([&](Component& component, T& asT) {
            if (!findableByType(component.gameObject(), includeInactive)) return true;
            found = &asT;
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        static_assert(!std::is_same_v<T, Transform>, "every object has a node: find the objects");
        std::vector<T*> found;
        componentIndex_.each<T>([&](Component& component, T& asT) {
            if (findableByType(component.gameObject(), includeInactive)) found.push_back(&asT);
            return true;
        });
        return found;
    }
    size_t objectCount() const { return objects_.size(); }

    // ---- application --------------------------------------------------------------------
    void quit() { quitRequested_ = true; }
    // The application went to the background (true) or came back (false): every subsystem is
    // told, so devices can fall silent or let go of what they hold.
    void setPaused(bool paused);
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class AsyncLoad;

    // frame steps (engine.cpp)
    void applyPendingSceneLoad();
    void flushPendingStarts();
    void runPhysicsSteps(int steps);
    void destroyDueObjects();
    // One pass of a frame hook over the behaviours listed for it (hook_list.h).
    template <class Hook>
    void dispatch(uint8_t list, Hook hook) {
        hookLists_[list].walk(nextBehaviourSerial_, hook);
    }
    template <class Call>
    void eachSubsystem(Call call) {
        // A subsystem made during a phase (a component's first use) waits aside and joins the
        // list once the phase is over, so the walk never sees the list move. A phase may open a
        // scene, whose scene-loaded phase walks inside this one: only the outer walk lets in.
        ++walkingSubsystems_;
        for (auto& subsystem : subsystems_)
            call(*subsystem);
        if (--walkingSubsystems_ > 0) return;
        for (auto& waiting : waitingSubsystems_)
            insertSubsystem(std::move(waiting));
        waitingSubsystems_.clear();
    }
    void insertSubsystem(std::unique_ptr<Subsystem> subsystem);
    void purgeDestroyed();

    // object bookkeeping (engine_objects.cpp)
    void registerObject(GameObject& object, Transform* parent);
    void registerComponent(Component& component);
    void registerBehaviour(Behaviour& behaviour);
    // Joins and leaves the hook lists so that the behaviour is in those of `wanted`.
    void relist(Behaviour& behaviour, uint8_t wanted);
    static bool findableByType(const GameObject& object, bool includeInactive) {
        return object.awake_ && (includeInactive || object.activeInHierarchy_);
    }
    void queueStart(Behaviour& behaviour);
    void markForDestroy(GameObject& object);
    // Runs the subtree's disable and destroy hooks now and takes it out of every find and
    // reference; its memory and list entries go at the next freeRetired(), so a batch of destroys
    // (a purge, a scene unload) costs one pass over the lists instead of one per object.
    void tearDown(GameObject& root);
    void freeRetired();
    void destroyComponentNow(Component& component);
    void tagChanged(GameObject& object, const std::string& oldTag);
    void removeFromRoots(GameObject& object);
    std::vector<GameObject*> subtreeOf(GameObject& root) const;
    void stopSequencesOf(GameObject& object);

    // scene loading (engine_scenes.cpp)
    // Where a scene comes from: its file, how error lines name it, and its scene-list entry
    // (empty name and index -1 for a file outside the list).
    struct SceneSource {
        std::string path, label, name;
        int buildIndex = -1;
    };
    Status buildAndSwitch(const SceneData& data, const SceneSource& source);
    void unloadScene(bool keepPersistent);
    std::shared_ptr<AsyncLoad> refusedLoad(const std::string& why);

    EngineOptions options_;
    Log log_;
    Time time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<SceneList> sceneList_;
    std::unique_ptr<TemplateLibrary> templates_;
    SequenceRunner sequences_;
    Scheduler scheduler_;
    // Destroyed after the objects (declared first), so components can leave their worlds.
    std::vector<std::unique_ptr<Subsystem>> subsystems_;         // sorted by order(), stable
    std::vector<std::unique_ptr<Subsystem>> waitingSubsystems_;  // made during a phase
    int walkingSubsystems_ = 0;  // phases walking the list now (one, or two when nested)
    // By type query slot: the subsystem findSubsystem<T> found, as a T*; cleared when one is added.
    mutable std::vector<void*> subsystemsByType_;
    Ref<Transform> viewpoint_;  // the last one announced, for subsystems made after it
    bool viewpointAnnounced_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::array<HookList, frame_hook::kCount> hookLists_;  // by frame_hook number
    uint64_t nextBehaviourSerial_ = 1;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Handle> pendingDestroys_;
    std::vector<GameObject*> retiredObjects_;  // torn down, not yet freed; children first
    std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;  // creation order
    mutable ComponentIndex componentIndex_;  // lists by type are made by the first (const) find
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;  // keep-across-loads roots
    std::unique_ptr<SceneSource> pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::vector<std::function<void(Scene&)>> sceneLoadedListeners_;
    Construction* construction_ = nullptr;
    Scene* buildTarget_ = nullptr;  // where parentless objects go while a scene is being built
    bool quitRequested_ = false;
};

}  // namespace kestrel
