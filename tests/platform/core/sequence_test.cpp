// Timed sequences and operations scheduled by name: when they resume, what stops them, and what
// time scale 0 holds.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class Timed : public Behaviour {
public:
    std::vector<std::string> log;
    long frameOf(const std::string& entry) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(entry + "@", 0) == 0)
                return std::stol(log[i].substr(entry.size() + 1));
        return -1;
    }
    void mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(engine().time().frameCount()));
    }

    Sequence waitThenMark(float seconds) {
        mark("begin");
        co_await wait(seconds);
        mark("end");
    }
    Sequence frames() {
        co_await nextFrame();
        mark("next");
        co_await endOfFrame();
        mark("eof");
    }
    Sequence untilFlag(const bool& flag) {
        co_await until([&flag] { return flag; });
        mark("flag");
    }
    Sequence realWait() {
        co_await waitRealtime(0.5f);
        mark("real");
    }
    Sequence hideOwnObject() {
        co_await nextFrame();
        gameObject().setActive(false);
        mark("after-hide");  // still runs: a sequence ends at its next wait
        co_await nextFrame();
        mark("never");
    }
    void Ping() {
        mark("ping");
        if (pingsHeard) ++*pingsHeard;
    }
    int* pingsHeard = nullptr;  // outlives the behaviour, so a test can count calls after it
    void onLateFrame() override {
        if (markLate) mark("late");
    }
    bool markLate = false;
    static void describe(Describe<Timed>& d) { d.op("Ping", &Timed::Ping); }
};

class Sequences : public EngineTest {
protected:
    Sequences() : timed(engine->createObject("T").addComponent<Timed>()) { engine->runFrame(); }
    Timed& timed;
};

}  // namespace

TEST_F(Sequences, RunsToFirstWaitAtOnceAndResumesThirtyFramesLaterForHalfASecond) {
    long start = engine->time().frameCount();
    timed.startSequence(timed.waitThenMark(0.5f));
    EXPECT_EQ(timed.frameOf("begin"), start);
    frames(29);
    EXPECT_EQ(timed.frameOf("end"), -1);
    frames(1);
    EXPECT_EQ(timed.frameOf("end"), start + 30);
}

TEST_F(Sequences, NonPositiveWaitMeansNextFrameNeverTheIssuingOne) {
    for (float seconds : {0.0f, -1.0f}) {
        timed.log.clear();
        long start = engine->time().frameCount();
        timed.startSequence(timed.waitThenMark(seconds));
        frames(1);
        EXPECT_EQ(timed.frameOf("end"), start + 1) << seconds;
    }
}

TEST_F(Sequences, NextFrameAndEndOfFrameResumeAfterLateHooks) {
    timed.markLate = true;
    long start = engine->time().frameCount();
    timed.startSequence(timed.frames());
    frames(1);
    EXPECT_EQ(timed.log, (std::vector<std::string>{"next@" + std::to_string(start + 1),
                                                   "late@" + std::to_string(start + 1),
                                                   "eof@" + std::to_string(start + 1)}));
}

TEST_F(Sequences, TimeScaleZeroHoldsGameWaitsButNotFramesOrRealTime) {
    engine->time().setTimeScale(0);
    timed.startSequence(timed.waitThenMark(0.1f));
    timed.startSequence(timed.realWait());
    bool flag = false;
    timed.startSequence(timed.untilFlag(flag));
    frames(60);
    EXPECT_EQ(timed.frameOf("end"), -1);
    EXPECT_NE(timed.frameOf("real"), -1);
    flag = true;
    frames(1);
    EXPECT_NE(timed.frameOf("flag"), -1);
    EXPECT_EQ(engine->time().deltaTime(), 0.0f);
    engine->time().setTimeScale(1);
    frames(7);
    EXPECT_NE(timed.frameOf("end"), -1);
}

TEST_F(Sequences, HidingStopsThemForGoodAndShowingDoesNotResume) {
    timed.startSequence(timed.waitThenMark(0.2f));
    timed.gameObject().setActive(false);
    timed.gameObject().setActive(true);
    frames(30);
    EXPECT_EQ(timed.frameOf("end"), -1);
    EXPECT_EQ(engine->sequences().runningCount(), 0u);
}

TEST_F(Sequences, ASequenceThatHidesItsObjectEndsAtItsNextWait) {
    timed.startSequence(timed.hideOwnObject());
    frames(3);
    EXPECT_NE(timed.frameOf("after-hide"), -1);
    EXPECT_EQ(timed.frameOf("never"), -1);
}

TEST_F(Sequences, DisablingTheBehaviourKeepsThemRunningAndStopAllStopsThem) {
    timed.startSequence(timed.waitThenMark(0.1f));
    timed.setEnabled(false);
    frames(10);
    EXPECT_NE(timed.frameOf("end"), -1);
    timed.log.clear();
    timed.startSequence(timed.waitThenMark(0.1f));
    timed.stopAllSequences();
    frames(10);
    EXPECT_EQ(timed.frameOf("end"), -1);
}

TEST_F(Sequences, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    timed.gameObject().setActive(false);
    EXPECT_EQ(timed.startSequence(timed.waitThenMark(0.1f)), 0u);
    EXPECT_TRUE(
        log().contains("couldn't be started because the game object is inactive", LogLevel::Error));
    EXPECT_TRUE(timed.log.empty());
}

TEST_F(Sequences, ScheduledOperationFiresInGameTimeAndSurvivesHiding) {
    long start = engine->time().frameCount();
    timed.schedule("Ping", 0.5f);
    timed.gameObject().setActive(false);
    EXPECT_TRUE(timed.isScheduled("Ping"));
    engine->time().setTimeScale(0);
    frames(100);
    EXPECT_EQ(timed.frameOf("ping"), -1);
    engine->time().setTimeScale(1);
    frames(30);
    EXPECT_EQ(timed.frameOf("ping"), start + 130);
    EXPECT_FALSE(timed.isScheduled("Ping"));
}

TEST_F(Sequences, ScheduledOperationsCancelByNameOrAllAndDieWithTheirBehaviour) {
    timed.schedule("Ping", 0.1f);
    timed.cancelScheduled("Ping");
    frames(10);
    EXPECT_EQ(timed.frameOf("ping"), -1);
    timed.scheduleRepeating("Ping", 0.0f, 0.1f);
    frames(13);  // due at once, then after 0.1 and 0.2 s of game time (at 60 frames a second)
    EXPECT_EQ(timed.log.size(), 3u);
    timed.cancelScheduled();
    frames(10);
    EXPECT_EQ(timed.log.size(), 3u);

    int heardAfterDestroy = 0;
    timed.pingsHeard = &heardAfterDestroy;
    timed.schedule("Ping", 0.1f);
    engine->destroy(timed.gameObject());
    frames(10);
    EXPECT_EQ(engine->findObjectOfType<Timed>(), nullptr);
    EXPECT_EQ(heardAfterDestroy, 0) << "no call on a destroyed behaviour";
}

TEST_F(Sequences, SchedulingAnUnknownOperationLogsOneError) {
    timed.schedule("Pong", 1);
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(log().contains("Pong", LogLevel::Error));
}

// Periods and scales that are not whole numbers of frames: a wait or a repeat measured from the
// wrong clock, or re-armed from the frame that ran it instead of from its due time, shows here.
TEST_F(Sequences, WaitsEndByTheirOwnClockWhateverTheTimeScaleWas) {
    struct Case {
        const char* name;
        float slowedFor;  // real seconds at a time scale of 0.37 before the wait starts
        float scale;      // while it waits
        bool realTime;
        long frames;  // from the start to the end, at 60 frames a second
    };
    const Case cases[] = {
        // 0.5 s of game time at 0.37 is 1.351 s of real time: frame 82.
        {"game time, slowed", 0, 0.37f, false, 82},
        {"game time, after slow motion", 2, 1, false, 30},
        // Real time ignores the scale, and the game clock left behind by slow motion too.
        {"real time, slowed", 0, 0.37f, true, 30},
        {"real time, after slow motion", 2, 1, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timed.log.clear();
        engine->time().setTimeScale(0.37f);
        engine->runSeconds(c.slowedFor);
        engine->time().setTimeScale(c.scale);
        const long start = engine->time().frameCount();
        timed.startSequence(c.realTime ? timed.realWait() : timed.waitThenMark(0.5f));
        frames(int(c.frames) + 2);
        EXPECT_EQ(timed.frameOf(c.realTime ? "real" : "end"), start + c.frames);
        engine->time().setTimeScale(1);
    }
}

TEST_F(Sequences, ARepeatKeepsItsPeriodFromItsDueTimesNotFromTheFramesThatRanIt) {
    struct Case {
        float period;
        float scale;
        int calls;  // in 60 frames (one real second)
    };
    // At most one call a frame: a period shorter than a frame is called every frame.
    const Case cases[] = {{0.025f, 1, 40}, {0.07f, 1, 15}, {0.025f, 0.37f, 15}, {0.01f, 1, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " s at " + std::to_string(c.scale));
        timed.log.clear();
        engine->time().setTimeScale(c.scale);
        timed.scheduleRepeating("Ping", c.period, c.period);
        frames(60);
        timed.cancelScheduled();
        EXPECT_NEAR(double(timed.log.size()), c.calls, 1);
    }
}
