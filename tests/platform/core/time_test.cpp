/*
 * Checks how game time turns the real length of a frame into a scaled delta and a number of 0.02 s
 * physics steps, first on a bare Time and then in a running engine. beginFrame() takes the real
 * length and returns the steps due; the engine tests count steps from inside a behaviour.
 */
#include "platform/core/time.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace kestrel;

TEST(Time, FixedStepsCatchUpAndAreCappedByTheMaximumDelta) {
    Time time;
    EXPECT_EQ(time.beginFrame(1.0 / 60), 1) << "the first frame's delta is one fixed step";
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.02f);
    Time capped;
    capped.beginFrame(0);
    // The empty frame before used up the first-frame rule. 5 s is cut to 1/3 s, and 0.3333 / 0.02
    // = 16.67 gives 16 whole steps.
    int burst = capped.beginFrame(5.0);  // a long stall
    EXPECT_FLOAT_EQ(capped.deltaTime(), 1.0f / 3);
    EXPECT_EQ(burst, 16);
}

TEST(Time, ScaleZeroGivesExactlyZeroDeltaAndNoSteps) {
    Time time;
    time.beginFrame(1.0 / 60);
    time.setTimeScale(0);
    EXPECT_EQ(time.beginFrame(1.0 / 60), 0);
    EXPECT_EQ(time.deltaTime(), 0.0f);
    EXPECT_GT(time.unscaledDeltaTime(), 0.0f);
    time.setTimeScale(-2);  // ignored
    EXPECT_EQ(time.timeScale(), 0.0f);
}

class Stepper : public Behaviour {
public:
    int steps = 0;
    float deltaInStep = 0;
    void onPhysicsStep() override {
        ++steps;
        deltaInStep = engine().time().deltaTime();
    }
};

class EngineTime : public EngineTest {};

TEST_F(EngineTime, PhysicsStepsRunFiftyTimesPerGameSecondAndSeeTheFixedDelta) {
    auto& stepper = engine->createObject("S").addComponent<Stepper>();
    engine->runSeconds(2.0);
    EXPECT_NEAR(stepper.steps, 100, 1);
    EXPECT_FLOAT_EQ(stepper.deltaInStep, 0.02f);
    engine->time().setTimeScale(0.5f);
    int before = stepper.steps;
    // 2 s at half scale is 1 game second, so 50 steps, give or take one at the frame edges.
    engine->runSeconds(2.0);
    EXPECT_NEAR(stepper.steps - before, 50, 1);
}

TEST_F(EngineTime, TimeSinceLevelLoadResetsOnASceneLoad) {
    frames(60);
    EXPECT_GT(engine->time().timeSinceLevelLoad(), 0.9f);
    openScene(R"({"name": "next", "objects": []})");
    EXPECT_FLOAT_EQ(engine->time().timeSinceLevelLoad(), 0.0f);
}
