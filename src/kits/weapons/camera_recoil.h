#pragma once
// The camera's kick: "dorecoil" with an amount tips the node up by that many degrees (capped),
// and the kick springs back to rest over the following frames. It works on the node's local
// rotation on top of the rest pose it had at start, so it composes with a parent's look.

#include "platform/core/behaviour.h"
#include "platform/core/math_types.h"

namespace kestrel {

class CameraRecoil final : public Behaviour {
public:
    float maxKick = 10;     // degrees; one kick and the sum of kicks never exceed it
    float returnSpeed = 8;  // fraction of the kick removed per second (exponential)

    void dorecoil(float amount);
    float kick() const { return kick_; }

    void onStart() override;
    void onFrame() override;

    static void describe(Describe<CameraRecoil>& d);

private:
    Quaternion rest_{1, 0, 0, 0};
    float kick_ = 0;  // degrees of upward tip now
};

}  // namespace kestrel
