#pragma once
// The body's receiver for the slow-motion bullet: the kit's receiver under its own name, so
// scenes and effects can tell body hits from head hits.

#include "kits/bulletcam/bullet_hit_receiver.h"

class Hit_Box : public kestrel::BulletHitReceiver {
public:
    static void describe(kestrel::Describe<Hit_Box>& d) { d.inherit<kestrel::BulletHitReceiver>(); }
};
