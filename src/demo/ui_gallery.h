#pragma once
// The UI gallery's stage manager: it sends the radar's blips round their orbits, draws an
// immediate-mode panel (a box, a label, a button, a volume slider, an image and a turned label)
// and plays the switch click for the gallery's buttons at the panel's volume.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class UiGallery : public kestrel::Behaviour {
public:
    std::vector<kestrel::Ref<kestrel::Transform>> blips;  // orbit the gallery's player
    float orbitSpeed = 40;                                // degrees a second
    kestrel::AudioClipRef click;
    kestrel::Ref<kestrel::AudioSource> speaker;
    kestrel::Ref<kestrel::Text> status;  // says what the panel last did
    float volume = 0.8f;

    // The click of every gallery button, at the panel's volume.
    void PlayClick();

    void onFrame() override;
    void onGui() override;

    static void describe(kestrel::Describe<UiGallery>& d) {
        d.field("blips", &UiGallery::blips)
            .field("orbitSpeed", &UiGallery::orbitSpeed)
            .field("click", &UiGallery::click)
            .field("speaker", &UiGallery::speaker)
            .field("status", &UiGallery::status)
            .field("volume", &UiGallery::volume)
            .op("PlayClick", &UiGallery::PlayClick);
    }

private:
    int clicks_ = 0;
};
