/*
 * Counts a strike, then spawns the impact effect and plays the sound, each skipped when unset, so
 * a receiver with neither still keeps its tally.
 */
#include "kits/bulletcam/bullet_hit_receiver.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace kestrel {

void BulletHitReceiver::describe(Describe<BulletHitReceiver>& d) {
    d.field("hitEffect", &BulletHitReceiver::hitEffect)
        .field("hitSound", &BulletHitReceiver::hitSound)
        .field("hits", &BulletHitReceiver::hits)
        .op("bulletHit", &BulletHitReceiver::bulletHit);
}

void BulletHitReceiver::bulletHit(Vector3 point) {
    ++hits;
    // The effect takes this object's rotation, not the bullet's direction or the surface's slope.
    if (!hitEffect.empty()) engine().instantiate(hitEffect.name, point, transform().rotation());
    if (hitSound) {
        // Without an audio source the strike still counts and the effect still shows; the log gets
        // a warning.
        if (auto* source = gameObject().getComponent<AudioSource>())
            source->playOneShot(hitSound);
        else
            engine().log().warning("BulletHitReceiver on \"" + gameObject().name() +
                                   "\" has a hitSound but no AudioSource");
    }
}

}  // namespace kestrel
