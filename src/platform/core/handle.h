#pragma once
// Handles with a generation. Every engine object (game object or component) owns one slot; a
// reference keeps the slot index and the generation it saw. Destroying the object bumps the
// slot's generation, so every reference to it reads as none from then on instead of dangling.
// Freed slots are reused (the table grows only to the most objects alive at once); the bumped
// generation keeps a stale handle from reading the slot's next occupant.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kestrel {

struct Handle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// For maps keyed by handle: unlike a pointer, a handle is never reused for a later object.
struct HandleHash {
    size_t operator()(Handle handle) const {
        return size_t(handle.index) * 0x9E3779B97F4A7C15ull ^ handle.generation;
    }
};

class Object;

// The process-wide table behind every handle. Main thread only.
class HandleTable {
public:
    static Handle add(Object* object);
    static void remove(Handle handle);
    static Object* resolve(Handle handle) {
        if (handle.index == 0 || handle.index >= size_) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static inline Slot* slots_ = nullptr;
    static inline uint32_t size_ = 0;
    static inline uint32_t capacity_ = 0;
    static inline uint32_t freeHead_ = 0;
};

// Base of everything a reference can point at.
class Object {
public:
    Object() : handle_(HandleTable::add(this)) {}
    virtual ~Object() { HandleTable::remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

private:
    friend class Engine;
    // The engine lets go of the handle when it retires an object it frees a little later (a
    // batch of destroys frees in one pass), so references read as none from that moment on; the
    // destructor then finds the slot already moved on and leaves it alone.
    void releaseHandle() { HandleTable::remove(handle_); }

    Handle handle_;
};

// A reference to an object, node or component that reads as none once its target is destroyed.
// T must derive from Object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const { return static_cast<T*>(HandleTable::resolve(handle_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* target = get();
        assert(target &&
               "Ref is empty or its target was destroyed: test it with if (auto* t = ref.get())");
        return target;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;  // a reference never frees the slot: only its object does
};

}  // namespace kestrel
