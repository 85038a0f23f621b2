// A steady frame allocates nothing: with controls held, sequences waiting and a repeating
// scheduled call, every frame after the first runs on memory the engine already has. Counted by
// replacing the global operator new for this test binary; it counts only on a thread inside a
// CountAllocations scope, so every other test is unaffected.

#include <array>
#include <cstdlib>
#include <new>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/engine_fixture.h"

// ThreadSanitizer's runtime defines the global operator new itself, and two definitions do not
// link: under it the count is not taken.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTREL_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef KESTREL_OWN_OPERATOR_NEW
#define KESTREL_OWN_OPERATOR_NEW 1
#endif

#if KESTREL_OWN_OPERATOR_NEW
namespace {

constinit thread_local bool counting = false;
constinit thread_local long allocations = 0;

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Every form that pairs with free() is replaced, nothrow ones included, so a sanitizer sees one
// allocator on both sides; the aligned forms keep the library's own pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace kestrel;

namespace {

// Counts the allocations made on this thread while it lives.
class CountAllocations {
public:
    CountAllocations() : start_(allocations) { counting = true; }
    ~CountAllocations() { counting = false; }
    long count() const { return allocations - start_; }

private:
    long start_;
};

// Reads the held controls the way the game does, by name, every frame.
class Pilot : public Behaviour {
public:
    float steer = 0;
    long firing = 0, ticks = 0, waits = 0, frames = 0;
    void onStart() override {
        startSequence(everyHalfSecond());
        startSequence(everyFrame());
        scheduleRepeating("Tick", 0.1f, 0.1f);
    }
    void onFrame() override {
        steer = engine().input().axis("Horizontal");
        if (engine().input().button("Fire1") && !engine().input().buttonDown("Fire1")) ++firing;
    }
    void Tick() { ++ticks; }
    Sequence everyHalfSecond() {
        for (;;) {
            co_await wait(0.5f);
            ++waits;
        }
    }
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            ++frames;
        }
    }
    static void describe(Describe<Pilot>& d) { d.op("Tick", &Pilot::Tick); }
};

class FrameAllocation : public EngineTest {};

TEST_F(FrameAllocation,
       HeldInputWaitingSequencesAndRepeatingCallsAllocateNothingAfterTheFirstFrame) {
    constexpr int kFrames = 600;
    auto script = std::make_unique<ScriptedInput>();
    script->hold(ScriptedInput::At::frame(0), ScriptedInput::For::frames(kFrames + 10), "Fire1");
    script->axis(ScriptedInput::At::frame(0), "Horizontal", 1,
                 ScriptedInput::For::frames(kFrames + 10));
    engine->input().addSource(std::move(script));
    Pilot* pilots[3];
    for (Pilot*& pilot : pilots)
        pilot = &engine->createObject("Pilot").addComponent<Pilot>();
    engine->runFrame();  // the first frame: starts, sequences and the first reports take memory

    std::array<long, kFrames> perFrame{};
    for (long& count : perFrame) {
        CountAllocations scope;
        engine->runFrame();
        count = scope.count();
    }

    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_EQ(perFrame[size_t(frame)], 0) << "frame " << frame + 1 << " after the first";
    // The frames really did the work that was counted.
    EXPECT_EQ(pilots[0]->steer, 1);
    EXPECT_EQ(pilots[0]->firing, kFrames);
    EXPECT_EQ(pilots[0]->frames, kFrames);
    EXPECT_GE(pilots[0]->waits, 19);
    EXPECT_GE(pilots[0]->ticks, 99);
}

}  // namespace

#endif  // KESTREL_OWN_OPERATOR_NEW
