#pragma once
// An asynchronous scene load: the file is read and parsed on a background thread while frames
// go on; the scene is built and activated on the main thread at the start of a frame.
// progress() runs 0 → 0.9 while loading and stops at 0.9 while activation is not allowed;
// it reaches 1 with isDone() once the new scene is active. A plain load asked for meanwhile
// forces every queued one through first, activation allowed or not.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/scene_loader.h"

namespace kestrel {

class AsyncLoad {
public:
    AsyncLoad(std::string path, std::string label, int buildIndex, std::string sceneName);
    ~AsyncLoad();
    AsyncLoad(const AsyncLoad&) = delete;

    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    // False holds a parsed scene at 0.9 until it is set true again.
    bool allowSceneActivation = true;
    // Set when the scene could not be loaded; the current scene stays.
    bool failed() const { return failed_.load(); }

private:
    friend class Engine;
    bool parsed() const { return parsed_.load(); }
    void waitUntilParsed();
    void finish(bool failed);

    std::string path_, label_, sceneName_;
    int buildIndex_;
    std::thread worker_;
    SceneParse result_;  // written by the worker before parsed_ is set
    std::atomic<float> progress_{0};
    std::atomic<bool> parsed_{false}, done_{false}, failed_{false};
};

}  // namespace kestrel
