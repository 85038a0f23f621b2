#include "platform/adsdk/main_thread_queue.h"

namespace kestrel {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(posted_);
    }
    // The lock is not held while the work runs: it may post again (that waits for the next drain).
    for (std::function<void()>& work : running_)
        work();
    const size_t ran = running_.size();
    running_.clear();
    return ran;
}

void MainThreadQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(posted_);
    }
}

size_t MainThreadQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

}  // namespace kestrel
