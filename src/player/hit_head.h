#pragma once
// The head's receiver for the slow-motion bullet: the kit's receiver under its own name.

#include "kits/bulletcam/bullet_hit_receiver.h"

class Hit_Head : public kestrel::BulletHitReceiver {
public:
    static void describe(kestrel::Describe<Hit_Head>& d) {
        d.inherit<kestrel::BulletHitReceiver>();
    }
};
