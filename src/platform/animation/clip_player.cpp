/*
 * Plays named clips by keeping one track per name with its time, weight and fade. Play, cross-fade
 * and queue calls become a Pending that goes through request: it waits in pending_ while the
 * player is outside the world, and otherwise runs in startNow. Each animation step, advance moves
 * fades and times, rewinds what has ended and then starts queued clips whose layer is free. world_
 * doubles as the sign that the player is enabled, so onEnable must set it before it replays
 * anything.
 */
#include "platform/animation/clip_player.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_world.h"
#include "platform/core/engine.h"
#include "platform/core/state_writer.h"

namespace kestrel {

float ClipState::sampleTime() const {
    float len = length();
    // Covers a missing clip too, since length() is then 0; past this point clip can be
    // dereferenced and fmod has a nonzero divisor.
    if (len <= 0) return 0;
    switch (clip->wrapMode()) {
        case WrapMode::Loop:
            return std::fmod(time, len);
        // One round trip lasts twice the length, and its second half runs backwards. With length
        // 2, time 3 gives pass 3, which is past 2, so the pose is taken at 4 - 3 = 1.
        case WrapMode::PingPong: {
            float pass = std::fmod(time, 2 * len);
            return pass <= len ? pass : 2 * len - pass;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::min(time, len);
    }
    return 0;
}

void ClipPlayer::describe(Describe<ClipPlayer>& d) {
    d.field("clips", &ClipPlayer::clips)
        .field("clip", &ClipPlayer::clip)
        .field("playAutomatically", &ClipPlayer::playAutomatically)
        .op("Play", &ClipPlayer::playNamed)
        .op("CrossFade", &ClipPlayer::crossFadeNamed)
        .op("Stop", &ClipPlayer::stopNamed);
}

void ClipPlayer::describeState(StateWriter& out) const {
    std::vector<std::string> playing;
    for (const Track& t : tracks_)
        if (t.state.playing) playing.push_back(t.state.name);
    out.texts("playing", playing);
}

void ClipPlayer::addClip(const AnimationClipRef& added, std::string_view name, int layer) {
    if (!added) return;
    std::string shown(name.empty() ? std::string_view(added->name()) : name);
    // Swapping the clip under an existing name keeps the track's time, weight and playing flag, so
    // a playing track carries on with the new clip.
    if (Track* existing = track(shown)) {
        existing->state.clip = added;
        existing->state.layer = layer;
        return;
    }
    Track fresh;
    fresh.state.clip = added;
    fresh.state.name = std::move(shown);
    fresh.state.layer = layer;
    tracks_.push_back(std::move(fresh));
}

void ClipPlayer::onCreate() {
    // The scene's clips, then the default clip if the list lacks it: all playable by name.
    for (const AnimationClipRef& listed : clips)
        addClip(listed);
    // The check keeps the default clip from replacing a listed one of the same name. Names carry
    // no folder, so "a/Run" and "b/Run" in the list would share one track, and the later one wins.
    if (clip && !track(clip->name())) addClip(clip);
}

void ClipPlayer::onEnable() {
    world_ = &engine().subsystem<AnimationWorld>();
    world_->add(*this);
    // Requests replay in the order they were made, so of two plays on one layer the second is left
    // playing. The default clip starts only if nothing plays after that, whether from these
    // requests or from before the player was hidden.
    std::vector<Pending> waiting = std::move(pending_);
    pending_.clear();
    for (const Pending& pending : waiting)
        startNow(pending);
    if (playAutomatically && clip && !isPlaying()) (void)play();
}

void ClipPlayer::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
    // A clip started in the frame its object is hidden never plays.
    long frame = engine().time().frameCount();
    // Other clips keep their time and weight and go on from there when the player is shown again,
    // as advance is not called in between.
    for (Track& t : tracks_)
        if (t.startedFrame == frame) rewind(t);
}

// The pointer leads into tracks_ and holds only until addClip adds another track.
ClipPlayer::Track* ClipPlayer::track(std::string_view name) {
    for (Track& t : tracks_)
        if (t.state.name == name) return &t;
    return nullptr;
}

const ClipState* ClipPlayer::state(std::string_view name) const {
    for (const Track& t : tracks_)
        if (t.state.name == name) return &t.state;
    return nullptr;
}

ClipState* ClipPlayer::state(std::string_view name) {
    Track* t = track(name);
    return t ? &t->state : nullptr;
}

bool ClipPlayer::play(PlayMode mode) {
    return clip && play(clip->name(), mode);
}

// True means the clip exists and the request was taken; while the player is hidden, the clip
// itself starts later.
bool ClipPlayer::play(std::string_view name, PlayMode mode) {
    if (!track(name)) return false;
    request({Request::Play, std::string(name), 0, mode});
    return true;
}

void ClipPlayer::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (!track(name)) return;
    if (!(fadeLength > 0)) return (void)play(name, mode);  // also refuses NaN
    request({Request::CrossFade, std::string(name), fadeLength, mode});
}

void ClipPlayer::playQueued(std::string_view name) {
    if (!track(name)) return;
    request({Request::Queue, std::string(name), 0, PlayMode::StopSameLayer});
}

void ClipPlayer::request(Pending pending) {
    // Hidden (or disabled): the play waits for the player to be shown again.
    if (!world_) {
        pending_.push_back(std::move(pending));
        return;
    }
    startNow(pending);
}

void ClipPlayer::startNow(const Pending& pending) {
    Track* t = track(pending.name);
    if (!t) return;
    if (pending.request == Request::Queue) {
        // A free layer turns the request into a plain play at once. Otherwise only the name is
        // kept, and advance starts it later.
        if (layerBusy(t->state.layer))
            queued_.push_back(pending.name);
        else
            startNow({Request::Play, pending.name, 0, PlayMode::StopSameLayer});
        return;
    }
    bool fading = pending.request == Request::CrossFade;
    // The others are dealt with whether or not this clip already plays. A plain play passes fade
    // 0, which rewinds them on the spot.
    fadeOutOthers(*t, pending.mode, fading ? pending.fade : 0);
    if (!t->state.playing) {
        // A clip already playing is not rewound; a new one starts from its beginning.
        t->state.time = 0;
        t->state.weight = fading ? 0 : 1;
        t->state.playing = true;
        t->startedFrame = engine().time().frameCount();
    }
    t->targetWeight = 1;
    // The rate is for a full 0 to 1 change. With a fade of 0.5 it is 2 per second, so a clip
    // caught fading out at weight 0.4 is back at 1 after 0.3 seconds, with its time not reset.
    t->fadeRate = fading ? 1 / pending.fade : 0;
    if (!fading) t->state.weight = 1;
}

void ClipPlayer::fadeOutOthers(const Track& kept, PlayMode mode, float fade) {
    for (Track& other : tracks_) {
        if (&other == &kept || !other.state.playing) continue;
        if (mode == PlayMode::StopSameLayer && other.state.layer != kept.state.layer) continue;
        if (fade > 0) {
            other.targetWeight = 0;
            other.fadeRate = 1 / fade;
        } else {
            rewind(other);
        }
    }
}

// Clears the fade along with the playing state, so no old target acts on the next start. Clip,
// name, layer and speed stay.
void ClipPlayer::rewind(Track& t) {
    t.state.playing = false;
    t.state.time = 0;
    t.state.weight = 0;
    t.targetWeight = 0;
    t.fadeRate = 0;
    t.startedFrame = -1;
}

void ClipPlayer::stop() {
    for (Track& t : tracks_)
        rewind(t);
    // Waiting names go too, or a queued clip would start in the next step now that its layer is
    // quiet.
    queued_.clear();
    pending_.clear();
}

void ClipPlayer::stop(std::string_view name) {
    if (Track* t = track(name)) rewind(*t);
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [](const Track& t) { return t.state.playing; });
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    const ClipState* found = state(name);
    return found && found->playing;
}

// A clip that is fading out still counts until its weight reaches 0, and a looping one until
// something stops it.
bool ClipPlayer::layerBusy(int layer) const {
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [&](const Track& t) { return t.state.playing && t.state.layer == layer; });
}

void ClipPlayer::advance(float deltaTime) {
    if (deltaTime <= 0) return;  // time scale 0 freezes every clip where it is
    for (Track& t : tracks_) {
        ClipState& s = t.state;
        if (!s.playing) continue;
        if (t.fadeRate > 0) {
            float stepWeight = t.fadeRate * deltaTime;
            // Steps toward the target without passing it. With fadeRate 2 and a 0.1 second step, a
            // weight of 0.9 would reach 1.1 and is held at 1. As min and max then return the
            // target itself, the equality test below is exact.
            s.weight = s.weight < t.targetWeight ? std::min(t.targetWeight, s.weight + stepWeight)
                                                 : std::max(t.targetWeight, s.weight - stepWeight);
            if (s.weight == t.targetWeight) t.fadeRate = 0;
            // Both tests are needed: only a clip heading for 0 stops here, not one that is fading
            // in from 0.
            if (s.weight <= 0 && t.targetWeight <= 0) {
                rewind(t);
                continue;
            }
        }
        s.time += deltaTime * s.speed;
        // Time past the end is dropped: with length 0.8 and steps of 0.5, the second step reaches
        // 1.0 and the clip goes back to 0, stopped.
        if (s.clip->wrapMode() == WrapMode::Once && s.time >= s.length()) rewind(t);
        if (s.clip->wrapMode() == WrapMode::ClampForever) s.time = std::min(s.time, s.length());
    }
    // Queued clips start once their layer has gone quiet, in the order they were queued.
    for (size_t i = 0; i < queued_.size();) {
        // The layer is checked anew for each entry. With A and B queued on one quiet layer, A
        // starts and makes the layer busy, so B waits for a later step.
        Track* t = track(queued_[i]);
        if (t && layerBusy(t->state.layer)) {
            ++i;
            continue;
        }
        std::string name = std::move(queued_[i]);
        // Erasing moves the next entry into place i, so i stays put. A started clip keeps time 0
        // until the next step, because the loop over the tracks has already run.
        queued_.erase(queued_.begin() + long(i));
        if (t) startNow({Request::Play, name, 0, PlayMode::StopSameLayer});
    }
}

}  // namespace kestrel
