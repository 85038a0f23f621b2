#pragma once
// Where the slow-motion bullet's damage is decided. The bullet tells the struck object's hit
// receivers where it landed; what body parts and bystanders take from it is the enemies' rule,
// which registers itself here (the kit must not know the enemy classes).

namespace kestrel {
class GameObject;
class Transform;

// `hit` is the object of the collider struck; `bullet` the bullet's own node.
using SlowMotionHitRule = void (*)(GameObject& hit, Transform& bullet);

// Replaces the rule (null: none). Set once at start-up, next to the class registrations.
void setSlowMotionHitRule(SlowMotionHitRule rule);
SlowMotionHitRule slowMotionHitRule();

}  // namespace kestrel
