#pragma once
// What a collider does when the slow-motion bullet strikes it: an impact effect made from a
// template at the point of impact and a sound from the receiver's own audio source. The bullet
// calls bulletHit with the point; body parts derive their own named receivers from this one.

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"
#include "platform/core/template_library.h"

namespace kestrel {

class BulletHitReceiver : public Behaviour {
public:
    TemplateRef hitEffect;  // optional
    AudioClipRef hitSound;  // optional; played on this object's AudioSource
    int hits = 0;           // strikes taken, for the dump and the effect panels

    void bulletHit(Vector3 point);

    static void describe(Describe<BulletHitReceiver>& d);
};

}  // namespace kestrel
