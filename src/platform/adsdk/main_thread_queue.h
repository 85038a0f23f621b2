#pragma once
// Work handed to the main thread: any thread posts, the main thread runs what was posted at one
// fixed point of its frame. A drain runs only what was there when it began, so a report that
// posts another (or a thread that keeps posting) never holds the frame: the rest waits for the
// next drain.

#include <functional>
#include <mutex>
#include <vector>

namespace kestrel {

class MainThreadQueue {
public:
    // Any thread.
    void post(std::function<void()> work);
    // Main thread: runs the work posted before this call, in posting order; returns how much.
    size_t drain();
    // Main thread: forgets what is waiting (the engine going away).
    void clear();
    size_t waiting() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;  // main thread only
};

}  // namespace kestrel
