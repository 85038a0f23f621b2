// Animator parameters: plain and damped floats, bools, ints, triggers that clear after one
// animation step, and values that are not finite.

#include "platform/animation/animator.h"

#include <cmath>
#include <limits>

#include "support/engine_fixture.h"

using namespace kestrel;

namespace {
// A fixture that gives each test an Animator on an object named "Rig". The tests set parameters,
// run engine frames where the animation step matters, and read the values back. The object's name
// counts too, because the warning about refused values must quote it.
class Parameters : public EngineTest {
protected:
    Parameters() : animator(engine->createObject("Rig").addComponent<Animator>()) {}
    Animator& animator;
};
}  // namespace

TEST_F(Parameters, UnsetParametersReadAsZeroAndSetOnesReadBack) {
    EXPECT_EQ(animator.getFloat("speed"), 0);
    EXPECT_FALSE(animator.getBool("grounded"));
    animator.setFloat("speed", 2.5f);
    animator.setBool("grounded", true);
    animator.setInteger("stance", 2);
    EXPECT_EQ(animator.getFloat("speed"), 2.5f);
    EXPECT_TRUE(animator.getBool("grounded"));
    EXPECT_EQ(animator.getInteger("stance"), 2);
}

TEST_F(Parameters, DampedFloatsApproachWithoutOvershootAndHoldWithoutTime) {
    // damping time 2 s stepped by a fixed 0.1 s, as the player's rig does
    float previous = 0;
    for (int i = 0; i < 20; ++i) {
        animator.setFloat("speed", 10, 2, 0.1f);
        float now = animator.getFloat("speed");
        EXPECT_GT(now, previous) << "step " << i;
        EXPECT_LE(now, 10) << "step " << i;
        previous = now;
    }
    // Twenty steps of 0.1 s make one damping time of 2 s. The value must then lie between 3 and 9
    // of the target 10, which bounds the curve without fixing its formula.
    EXPECT_GT(previous, 3) << "two seconds of a 2 s damping cover a good part of the way";
    EXPECT_LT(previous, 9);
    // Another 400 steps are 40 s, twenty damping times, enough to close the gap to within 0.001.
    for (int i = 0; i < 400; ++i)
        animator.setFloat("speed", 10, 2, 0.1f);
    EXPECT_NEAR(animator.getFloat("speed"), 10, 1e-3f) << "it settles";
    animator.setFloat("speed", 0, 2, 0);
    EXPECT_NEAR(animator.getFloat("speed"), 10, 1e-3f) << "no time, no change";
    animator.setFloat("speed", 0, 0, 0.1f);
    EXPECT_EQ(animator.getFloat("speed"), 0) << "no damping time: set at once";
}

TEST_F(Parameters, ATriggerClearsAfterTheAnimationStepHasSeenIt) {
    frames(1);
    animator.setTrigger("jump");
    EXPECT_TRUE(animator.getBool("jump"));
    // This frame's animation step uses up the trigger, which until then reads as true through
    // getBool.
    frames(1);
    EXPECT_FALSE(animator.getBool("jump"));
    animator.setTrigger("jump");
    // A reset clears the trigger at once, with no frame in between.
    animator.resetTrigger("jump");
    EXPECT_FALSE(animator.getBool("jump"));
}

TEST_F(Parameters, ValuesThatAreNotFiniteAreRefusedWithOneWarning) {
    // Start from 1, so that a kept value can be told from the 0 of an unset parameter.
    animator.setFloat("speed", 1);
    float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()};
    for (float value : bad) {
        animator.setFloat("speed", value);
        animator.setFloat("speed", value, 1, 0.1f);
        // Here the target 3 is finite and only the damping time is bad, so that argument must be
        // checked as well.
        animator.setFloat("speed", 3, value, 0.1f);
    }
    EXPECT_EQ(animator.getFloat("speed"), 1);
    // Three bad values through three calls make nine refusals, yet the log holds a single warning.
    EXPECT_EQ(log().count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log().contains("\"Rig\": parameter \"speed\" refused a value that is not finite"));
}
