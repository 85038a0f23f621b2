#pragma once
// How the slow-motion bullet hands its hit over to the game. The bullet sends "bulletHit" to the
// struck object's hit receivers (the impact effect and sound); then every component on the struck
// object and on its parents that implements SlowMotionHitReceiver is handed the hit, nearest
// first. The kit knows none of the game's classes: what a body part or a bystander takes from it
// is each receiver's own rule, and a receiver tells from `struck` whether the hit is its share.

namespace kestrel {
class GameObject;
class Transform;

class SlowMotionHitReceiver {
public:
    virtual ~SlowMotionHitReceiver() = default;
    // `struck` is the object of the collider struck; `bullet` the bullet's own node.
    virtual void takeSlowMotionHit(GameObject& struck, Transform& bullet) = 0;
};

void handSlowMotionHit(GameObject& struck, Transform& bullet);

}  // namespace kestrel
