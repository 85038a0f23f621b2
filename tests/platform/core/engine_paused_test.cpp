// Going to the background reaches every subsystem, in their order, and so does coming back.

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

// Recorders share one list by reference, so the order in which different subsystems are called
// shows up as the order of entries.
struct PauseRecorder final : kestrel::Subsystem {
    explicit PauseRecorder(std::vector<std::string>& calls, std::string label, int runOrder)
        : calls_(calls), label_(std::move(label)), order_(runOrder) {}
    std::string_view name() const override { return label_; }
    int order() const override { return order_; }
    void paused(bool paused) override {
        calls_.push_back(label_ + (paused ? " paused" : " resumed"));
    }
    std::vector<std::string>& calls_;
    std::string label_;
    int order_;
};

class EnginePausedTest : public EngineTest {};

TEST_F(EnginePausedTest, SetPausedTellsEverySubsystemInOrder) {
    std::vector<std::string> calls;
    // Added with order 900 before 100, so a walk in insertion order would record "late" first and
    // fail; the expected list needs sorting by order().
    engine->addSubsystem(std::make_unique<PauseRecorder>(calls, "late", 900));
    engine->addSubsystem(std::make_unique<PauseRecorder>(calls, "early", 100));
    engine->setPaused(true);
    // Resuming runs in the same ascending order as pausing, not in reverse.
    engine->setPaused(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"early paused", "late paused", "early resumed",
                                               "late resumed"}));
}

}  // namespace
