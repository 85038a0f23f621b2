#pragma once
// The record of sounds started, as the headless audio backend keeps it: the newest plays up to a
// limit, and a count of the older ones dropped to make room. A long autoplay run starts sounds
// for as long as it runs; the record keeps its tail and says how much came before.

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel {

// One sound started, as tests and the dump read it back.
struct PlayRecord {
    std::string sourceObject;  // name of the source's object
    std::string clip;
    float volume;  // source volume × one-shot scale
    bool oneShot;
    double startTime;  // unscaled seconds
    // What the player hears it at as it starts: the volume × its group's, the master and the
    // listener volume.
    float heard = 0;
};

class PlayHistory {
public:
    static constexpr size_t kDefaultLimit = 1024;

    // [Limits: 1 <= limit] the number of plays kept.
    explicit PlayHistory(size_t limit = kDefaultLimit);

    // Keeps the play; when the record is full the oldest one is dropped.
    void add(PlayRecord play);

    size_t size() const { return ring_.size(); }
    bool empty() const { return ring_.empty(); }
    // The i-th kept play, oldest first. [Limits: i < size()]
    const PlayRecord& operator[](size_t i) const;
    // The newest play; the record must not be empty.
    const PlayRecord& back() const;
    // The kept plays, oldest first (for the dump).
    std::vector<PlayRecord> entries() const;

    size_t limit() const { return limit_; }
    // Keeps the newest `limit` plays; the ones beyond it count as dropped. [Limits: 1 <= limit]
    void setLimit(size_t limit);
    // How many plays were dropped to stay within the limit, over the record's whole life.
    size_t dropped() const { return dropped_; }

private:
    std::vector<PlayRecord> ring_;  // grows to the limit, then the oldest entry is overwritten
    size_t oldest_ = 0;             // index of the oldest entry in ring_
    size_t limit_;
    size_t dropped_ = 0;
};

}  // namespace kestrel
