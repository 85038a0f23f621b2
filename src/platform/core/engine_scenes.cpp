// Engine: loading scenes, plainly at the start of the next frame or in the background.

#include <algorithm>
#include <cassert>
#include <charconv>
#include <filesystem>

#include "platform/core/async_load.h"
#include "platform/core/engine.h"
#include "platform/core/scene_list.h"
#include "platform/core/scene_loader.h"

namespace kestrel {

AsyncLoad::AsyncLoad(std::string path, std::string label, int buildIndex, std::string sceneName)
    : path_(std::move(path)),
      label_(std::move(label)),
      sceneName_(std::move(sceneName)),
      buildIndex_(buildIndex) {
    if (path_.empty()) return;  // a refused request: the engine finishes it as failed at once
    worker_ = std::thread([this] {
        result_ = parseSceneFile(path_, label_);
        progress_ = 0.9f;
        parsed_ = true;
    });
}

AsyncLoad::~AsyncLoad() {
    waitUntilParsed();
}

void AsyncLoad::waitUntilParsed() {
    if (worker_.joinable()) worker_.join();
}

void AsyncLoad::finish(bool failed) {
    failed_ = failed;
    progress_ = failed ? progress_.load() : 1.0f;
    done_ = true;
}

int Engine::activeSceneBuildIndex() const {
    return activeScene_->buildIndex();
}

void Engine::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

static bool isBuildIndex(std::string_view source) {
    return !source.empty() && source.find_first_not_of("0123456789") == std::string_view::npos;
}

// Resolves a scene source: a build index or a scene name from the list; null for anything else
// (a file path, or an index the list lacks, which may not even fit an int).
static const SceneEntry* entryFor(const SceneList& list, std::string_view source) {
    if (!isBuildIndex(source)) return list.byName(source);
    int index = 0;
    auto [end, ec] = std::from_chars(source.data(), source.data() + source.size(), index);
    return ec == std::errc() && end == source.data() + source.size() ? list.byIndex(index)
                                                                     : nullptr;
}

// "no scene with build index 9 (the scene list has 2 scenes, build indices 0 to 1)"
static std::string noSceneWithIndex(const SceneList& list, std::string_view index) {
    std::string why = "no scene with build index " + std::string(index);
    const std::vector<SceneEntry>& entries = list.entries();
    if (entries.empty()) return why + " (the scene list is empty)";
    int lowest = entries.front().index, highest = lowest;
    for (const SceneEntry& entry : entries)
        lowest = std::min(lowest, entry.index), highest = std::max(highest, entry.index);
    why += " (the scene list has " + std::to_string(entries.size()) +
           (entries.size() == 1 ? " scene, build index " + std::to_string(lowest)
                                : " scenes, build indices " + std::to_string(lowest) + " to " +
                                      std::to_string(highest));
    return why + ")";
}

void Engine::loadScene(int buildIndex) {
    const SceneEntry* entry = sceneList_->byIndex(buildIndex);
    if (!entry) {
        log_.error("scene load refused: " +
                   noSceneWithIndex(*sceneList_, std::to_string(buildIndex)));
        return;
    }
    std::string file = "content/" + entry->file;
    pendingLoad_ = std::make_unique<SceneSource>(
        SceneSource{contentPath(entry->file), file, entry->name, entry->index});
}

void Engine::loadScene(std::string_view nameOrPath) {
    const SceneEntry* entry = sceneList_->byName(nameOrPath);
    if (!entry) {
        log_.error("scene load refused: no scene named \"" + std::string(nameOrPath) +
                   "\" in the scene list");
        return;
    }
    loadScene(entry->index);
}

// A load that can't start: one error line, and an operation that is done and failed.
std::shared_ptr<AsyncLoad> Engine::refusedLoad(const std::string& why) {
    log_.error("scene load refused: " + why);
    auto refused = std::make_shared<AsyncLoad>("", "", -1, "");
    refused->finish(true);
    return refused;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    const SceneEntry* entry = sceneList_->byIndex(buildIndex);
    if (!entry) return refusedLoad(noSceneWithIndex(*sceneList_, std::to_string(buildIndex)));
    auto load = std::make_shared<AsyncLoad>(contentPath(entry->file), "content/" + entry->file,
                                            entry->index, entry->name);
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view nameOrPath) {
    const SceneEntry* entry = sceneList_->byName(nameOrPath);
    if (!entry)
        return refusedLoad("no scene named \"" + std::string(nameOrPath) + "\" in the scene list");
    return loadSceneAsync(entry->index);
}

void Engine::applyPendingSceneLoad() {
    // Background loads activate in request order; one that holds activation stalls the later ones.
    // A plain load waiting behind them forces them through first, so the plain one lands last.
    const bool forced = pendingLoad_ != nullptr;
    // Headless frames advance a fixed time as fast as they run, so a background parse would land
    // after however many frames the machine happened to run meanwhile: there the parse is waited
    // for, and a load lands at the first frame after its request, the same on every run.
    const bool fixedFrames = options_.devices == Devices::Headless;
    while (!asyncLoads_.empty()) {
        std::shared_ptr<AsyncLoad> load = asyncLoads_.front();
        if (forced || fixedFrames) load->waitUntilParsed();
        if (!load->parsed() || (!load->allowSceneActivation && !forced)) break;
        asyncLoads_.erase(asyncLoads_.begin());
        bool ok = false;
        if (!load->result_.data) {
            log_.error("scene load refused: " + load->result_.status.message());
        } else if (Status built = buildAndSwitch(
                       *load->result_.data,
                       {load->path_, load->label_, load->sceneName_, load->buildIndex_});
                   !built) {
            log_.error("scene load refused: " + built.message());
        } else {
            ok = true;
        }
        load->finish(!ok);
    }
    if (!pendingLoad_) return;
    std::unique_ptr<SceneSource> load = std::move(pendingLoad_);
    SceneParse parsed = parseSceneFile(load->path, load->label);
    if (!parsed.data) {
        log_.error("scene load refused: " + parsed.status.message());
        return;
    }
    if (Status built = buildAndSwitch(*parsed.data, *load); !built)
        log_.error("scene load refused: " + built.message());
}

Status Engine::openScene(std::string_view source) {
    SceneSource from;
    Status status = Status::success();
    if (const SceneEntry* entry = entryFor(*sceneList_, source)) {
        from = {contentPath(entry->file), "content/" + entry->file, entry->name, entry->index};
    } else if (isBuildIndex(source)) {
        status = Status::failure(noSceneWithIndex(*sceneList_, source));
    } else {
        from.path = from.label =
            std::string(source);  // a file named on the command line or by a test
        std::error_code error;
        if (std::filesystem::is_directory(from.path, error))
            status = Status::failure(from.label + ": is a folder, not a scene file");
        else if (!std::filesystem::exists(from.path, error))
            status = Status::failure(from.label +
                                     ": cannot read file (there is no such file, nor a scene of "
                                     "that name in the scene list)");
    }
    if (status) {
        SceneParse parsed = parseSceneFile(from.path, from.label);
        status = parsed.data ? buildAndSwitch(*parsed.data, from) : parsed.status;
    }
    if (!status) log_.error("scene load refused: " + status.message());
    return status;
}

Status Engine::openSceneText(std::string_view json, std::string_view label) {
    SceneParse parsed = parseSceneText(json, std::string(label));
    Status status = parsed.data ? buildAndSwitch(*parsed.data, SceneSource{}) : parsed.status;
    if (!status) log_.error("scene load refused: " + status.message());
    return status;
}

// Builds the new scene's objects without hooks first, so a scene that fails (say, a reference
// that doesn't resolve) is dropped before the current scene is touched.
Status Engine::buildAndSwitch(const SceneData& data, const SceneSource& source) {
    // The scene list names a scene; a file outside the list names itself.
    auto scene = std::make_unique<Scene>(source.name.empty() ? sceneDataName(data) : source.name,
                                         source.buildIndex, source.path);
    std::vector<GameObject*> roots;
    Construction construction(*this);
    buildTarget_ = scene.get();
    Status built = buildObjects(data, *this, nullptr, roots);
    buildTarget_ = nullptr;
    if (!built) {
        construction.cancel();
        return built;
    }
    // Detach the construction while the old scene goes, so its hooks can't add to the new one.
    construction_ = construction.outer_;
    unloadScene(true);
    activeScene_ = std::move(scene);
    construction_ = &construction;
    time_.markLevelLoaded();
    construction.finish();  // create and enable hooks of the new scene, parents first
    eachSubsystem([&](Subsystem& s) { s.sceneLoaded(*activeScene_); });
    for (auto& listener : sceneLoadedListeners_)
        listener(*activeScene_);
    return Status::success();
}

void Engine::unloadScene(bool keepPersistent) {
    purgeDestroyed();
    // Roots go in scene order, each with its subtree's hooks as if destroyed alone; the memory
    // and the lists are then cleared in one pass. Roots that those hooks create go in a later
    // round. A root a hook re-parented or kept goes with its new place, or stays.
    auto clear = [&](Scene& scene) {
        while (!scene.roots_.empty()) {
            std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
            bool toreDown = false;
            for (const Ref<GameObject>& ref : roots)
                if (GameObject* root = ref.get();
                    root && !root->transform_.parent_ && root->scene_ == &scene) {
                    tearDown(*root);
                    toreDown = true;
                }
            freeRetired();
            assert((toreDown || scene.roots_.empty()) &&
                   "a scene's root list holds objects that are not its roots");
            if (!toreDown) break;
        }
    };
    clear(*activeScene_);
    if (!keepPersistent) clear(*persistentScene_);
    purgeDestroyed();
}

}  // namespace kestrel
