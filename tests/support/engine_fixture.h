#pragma once
// A fresh engine per test, quiet on stderr, with the run state at its application-start values.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game_statics.h"
#include "platform/core/engine.h"

class EngineTest : public testing::Test {
protected:
    EngineTest() {
        resetRunState();
        kestrel::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<kestrel::Engine>(options);
        engine->makeCurrent();  // the game's singletons read this test's engine
    }

    // Loads scene JSON and fails the test with the loader's message when it is refused.
    void openScene(const std::string& json) {
        kestrel::Status status = engine->openSceneText(json, "test-scene.json");
        ASSERT_TRUE(status.ok()) << status.message();
    }
    void frames(int count) { engine->runFrames(count); }
    kestrel::Log& log() { return engine->log(); }

    std::unique_ptr<kestrel::Engine> engine;
};
