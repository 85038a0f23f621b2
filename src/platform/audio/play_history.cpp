/*
 * Keeps the newest plays in a vector that turns into a ring once it is full. add() appends up to
 * the limit and then overwrites the slot at oldest_, and the readers offset their index by oldest_
 * to get back to starting order.
 */
#include "platform/audio/play_history.h"

#include <cassert>

namespace kestrel {

PlayHistory::PlayHistory(size_t limit) : limit_(limit) {
    assert(limit >= 1 && "a play history keeps at least one play");
}

void PlayHistory::add(PlayRecord play) {
    if (ring_.size() < limit_) {
        ring_.push_back(std::move(play));
        return;
    }
    ring_[oldest_] = std::move(play);
    oldest_ = (oldest_ + 1) % ring_.size();
    ++dropped_;
}

const PlayRecord& PlayHistory::operator[](size_t i) const {
    assert(i < ring_.size() && "play history index out of range: check size() first");
    // With 4 plays kept and oldest_ at 3, i = 2 reads slot 1.
    return ring_[(oldest_ + i) % ring_.size()];
}

const PlayRecord& PlayHistory::back() const {
    assert(!ring_.empty() && "the play history is empty: check empty() first");
    return (*this)[ring_.size() - 1];
}

std::vector<PlayRecord> PlayHistory::entries() const {
    std::vector<PlayRecord> inOrder;
    inOrder.reserve(ring_.size());
    for (size_t i = 0; i < ring_.size(); ++i)
        inOrder.push_back((*this)[i]);
    return inOrder;
}

void PlayHistory::setLimit(size_t limit) {
    assert(limit >= 1 && "a play history keeps at least one play");
    std::vector<PlayRecord> kept = entries();
    if (kept.size() > limit) {
        dropped_ += kept.size() - limit;
        kept.erase(kept.begin(), kept.end() - std::ptrdiff_t(limit));
    }
    // Stored oldest first again, so add() can append if the limit has grown.
    ring_ = std::move(kept);
    oldest_ = 0;
    limit_ = limit;
}

}  // namespace kestrel
