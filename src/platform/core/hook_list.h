#pragma once
// The behaviours one frame hook (physics step, frame, late frame, GUI) is called on, in creation
// order. A behaviour is listed while it is enabled, active, started and not being destroyed, and
// only for the hooks its class has: a scene's hidden groups and its behaviours that only answer
// messages cost a pass nothing.
//
// A pass may change the list under it, and keeps the frame's rules as it does:
// - a behaviour that leaves before its turn (disabled, hidden, destroyed) is not called;
// - one that joins where the pass has yet to reach (enabled again by an earlier behaviour's
//   hook) is called in this pass, if it was made before the pass began; one made during the
//   pass waits for the next;
// - one that joins where the pass has already been waits for the next pass, as it would had it
//   never left.
// Leaving leaves a hole (the entries keep their order for search), squeezed out after a pass or
// once the holes are half the list, so joining and leaving cost a search, not a walk.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {

class Behaviour;

// The frame hooks that have lists, as bit numbers.
namespace frame_hook {
constexpr uint8_t kPhysicsStep = 0, kFrame = 1, kLateFrame = 2, kGui = 3, kCount = 4;
constexpr uint8_t kAll = (1u << kCount) - 1;
}  // namespace frame_hook

class HookList {
public:
    // `serial` is the behaviour's creation order, unique and never reused.
    void add(Behaviour& behaviour, uint64_t serial);
    void remove(uint64_t serial);

    // Calls `call` on each listed behaviour made before `serialLimit` (the next serial at the
    // start of the pass), in creation order, reading the list afresh at each step.
    template <class Call>
    void walk(uint64_t serialLimit, Call call) {
        assert(!walking_ && "a hook pass can't start another pass of the same hook");
        walking_ = true;
        for (place_ = 0; place_ < entries_.size(); ++place_) {
            const Entry entry = entries_[place_];
            if (entry.serial >= serialLimit) break;  // sorted: the rest were made later
            if (entry.behaviour) call(*entry.behaviour);
        }
        walking_ = false;
        if (holes_) squeeze();
    }

    // Listed behaviours (holes left by leaving ones not counted).
    size_t size() const { return entries_.size() - holes_; }

private:
    struct Entry {
        uint64_t serial;       // kept in a hole, so the entries stay sorted for search
        Behaviour* behaviour;  // null: a hole left by a behaviour that left
    };
    size_t placeOf(uint64_t serial) const;
    void squeeze();

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    size_t place_ = 0;  // the entry a pass is at
    bool walking_ = false;
};

}  // namespace kestrel
