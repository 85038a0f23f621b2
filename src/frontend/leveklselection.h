#pragma once
// The four-button chooser: each button plays a click that carries over into the next scene and
// replaces the scene at once with one of the gameplay scenes at build indices 3 to 6, or the
// start scene; the back key goes to the start scene without the click.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math_types.h"

class leveklselection : public kestrel::Behaviour {
public:
    kestrel::AudioClipRef crash1;  // the click of every choice
    // The designed mission (0-based) that each of level1 .. level4 sets up in its scene.
    std::vector<int> LevelMissions;

    void onFrame() override;
    void level1();
    void level2();
    void level3();
    void level4();
    void gotomenu();
    // A sound object of its own at `position`, destroyed when the clip has played.
    void PlayAudioClip(const kestrel::AudioClipRef& clip, kestrel::Vector3 position, float volume);

    static void describe(kestrel::Describe<leveklselection>& d);

private:
    void choose(int button);
    // The click, kept across the load so it is heard over the new scene.
    void click();

    kestrel::Ref<kestrel::GameObject> go;
};
