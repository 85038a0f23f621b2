/*
 * Runs the flash as a sequence that rewrites the image's colour once a frame until it is
 * transparent, and keeps the sequence's id so that a new flash can replace the old one.
 */
#include "kits/weapons/pain_fade.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace kestrel {

void PainFade::describe(Describe<PainFade>&) {}

void PainFade::startFade(Color color, float seconds) {
    // Two fades left running would both write the image's colour every frame.
    if (running_ != 0) stopSequence(running_);
    running_ = startSequence(fadeIn(color, seconds));
}

Sequence PainFade::fadeIn(Color color, float seconds) {
    Image* image = gameObject().getComponent<Image>();
    if (!image) {
        engine().log().warning("PainFade on \"" + gameObject().name() + "\" has no Image to flash");
        co_return;
    }
    // The floor keeps the division below defined when the duration is zero or negative.
    const float total = std::max(seconds, 0.0001f);
    for (float elapsed = 0; elapsed < total; elapsed += engine().time().deltaTime()) {
        Color shown = color;
        shown.a = color.a * (1 - elapsed / total);
        image->color = shown;
        co_await nextFrame();
    }
    image->color.a = 0;
}

}  // namespace kestrel
