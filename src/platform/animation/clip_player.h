#pragma once
// The clip player: a named set of clips on an object, played by name, cross-faded, queued and
// stopped. It keeps each clip's playing state (time, weight, speed); the renderer poses the model
// from that state, headless runs only keep it. The rules the game's timing relies on:
//
//   - play(name) starts a clip with no blending and stops the other clips of its layer (or every
//     clip with PlayMode::StopAll); a clip that already plays is not rewound. False when the
//     player has no such clip.
//   - A Once clip stops and rewinds when it reaches its end; Loop and PingPong run on;
//     ClampForever holds its end and keeps playing.
//   - crossFade(name, fade) fades the clip in over `fade` seconds and the others of its layer
//     (or all) out; a clip whose weight reaches 0 stops and rewinds.
//   - stop() stops and rewinds every clip; stop(name) one.
//   - Clips advance in the animation step, after the frame hooks, by the scaled frame delta:
//     they freeze at time scale 0.
//   - A play on an object that is hidden in the same frame is cancelled; a play asked for while
//     the object is hidden starts when it is shown again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/behaviour.h"

namespace kestrel {

class AnimationWorld;

enum class PlayMode { StopSameLayer, StopAll };

// The playing state of one clip of a player.
struct ClipState {
    AnimationClipRef clip;
    std::string name;  // the name it is played by
    int layer = 0;     // clips of one layer replace each other
    float time = 0;    // seconds since it started, growing past the length for looping clips
    float speed = 1;   // 1 is the clip's own pace
    float weight = 0;  // 0..1, how much of the pose it gives
    bool playing = false;

    float length() const { return clip ? clip->length() : 0; }
    // Where in the clip it is, 0..1 for one pass (looping clips go past 1).
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    // The time within the clip that a pose is taken at, after wrapping.
    float sampleTime() const;
};

class ClipPlayer final : public Behaviour {
public:
    // Scene data: the clips it can play, the default clip, and whether the default clip starts
    // when the player is shown.
    std::vector<AnimationClipRef> clips;
    AnimationClipRef clip;
    bool playAutomatically = true;

    // Adds a clip made in code (tests) or under another name; replaces one of the same name.
    void addClip(const AnimationClipRef& clip, std::string_view name = {}, int layer = 0);

    bool play(PlayMode mode = PlayMode::StopSameLayer);  // the default clip
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // [Limits: fadeLength >= 0; 0 is a plain play]
    void crossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    // Starts the clip once every clip of its layer has finished (at once when none plays).
    void playQueued(std::string_view name);
    void stop();
    void stop(std::string_view name);

    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The state of a clip by name; null when the player has no such clip.
    const ClipState* state(std::string_view name) const;
    ClipState* state(std::string_view name);
    size_t clipCount() const { return tracks_.size(); }
    const ClipState& stateAt(size_t index) const { return tracks_[index].state; }

    // For named messages and bound controls: play, cross-fade (0.3 s) or stop by name.
    void playNamed(const std::string& name) { (void)play(name); }
    void crossFadeNamed(const std::string& name) { crossFade(name); }
    void stopNamed(const std::string& name) { stop(name); }

    // The animation step (AnimationWorld): advances every playing clip by `deltaTime`.
    void advance(float deltaTime);

    // The clips playing now, for the dump.
    void describeState(StateWriter& out) const override;
    static void describe(Describe<ClipPlayer>& d);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    enum class Request { Play, CrossFade, Queue };
    struct Pending {
        Request request;
        std::string name;
        float fade;
        PlayMode mode;
    };
    struct Track {
        ClipState state;
        float targetWeight = 0;
        float fadeRate = 0;      // weight change per second while fading; 0 when not fading
        long startedFrame = -1;  // the frame it was last started in
    };
    Track* track(std::string_view name);
    void request(Pending pending);
    void startNow(const Pending& pending);
    void fadeOutOthers(const Track& kept, PlayMode mode, float fade);
    static void rewind(Track& track);
    bool layerBusy(int layer) const;

    std::vector<Track> tracks_;
    std::vector<Pending> pending_;     // asked for while hidden, started when shown
    std::vector<std::string> queued_;  // playQueued names, in order
    AnimationWorld* world_ = nullptr;  // set while the player is in the world
};

}  // namespace kestrel
