#include "kits/weapons/ladder.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

namespace kestrel {

namespace {

// The field `name` of `component` when it has one of kind `kind`, else null.
void* fieldOf(Component& component, const char* name, FieldKind kind) {
    const FieldInfo* field = component.classInfo().findField(name);
    return field && field->type->kind == kind ? field->address(component) : nullptr;
}

// The player's behaviour that climbs, or null for anything else entering the volume.
Component* climber(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.tag() != "Player") return nullptr;
    for (auto& component : object.components())
        if (fieldOf(*component, "climbladder", FieldKind::Bool)) return component.get();
    return nullptr;
}

const float kLift = 0.05f;        // metres: enough to leave the ground, too little to notice
const float kWalkingInto = 0.5f;  // metres per second toward the ladder that count as walking in

void setVector(Component& target, const char* name, Vector3 value) {
    if (auto* field = static_cast<Vector3*>(fieldOf(target, name, FieldKind::Vector3)))
        *field = value;
}

}  // namespace

void Ladder::onTriggerStay(Collider& other) {
    Component* player = climber(other);
    if (!player) return;
    *static_cast<bool*>(fieldOf(*player, "climbladder", FieldKind::Bool)) = true;
    // Pulled toward the ladder at the climber's own height, so the pull never fights the climb.
    Vector3 toward = transform().position();
    toward.y = other.gameObject().transform().position().y;
    setVector(*player, "ladderposition", toward);
    setVector(*player, "climbdirection", transform().up());
    setVector(*player, "ladderforward", -transform().forward());
    liftAtTheFoot(other);
}

void Ladder::liftAtTheFoot(Collider& other) {
    auto* mover = dynamic_cast<CharacterController*>(&other);
    if (!mover) mover = other.gameObject().getComponent<CharacterController>();
    if (!mover || !mover->isGrounded()) return;
    // Only at the foot: a player stepping off at the top walks on instead of climbing again.
    if (other.gameObject().transform().position().y > transform().position().y) return;
    if (glm::dot(mover->velocity(), -transform().forward()) < kWalkingInto) return;
    mover->move({0, kLift, 0});
}

void Ladder::onTriggerExit(Collider& other) {
    if (Component* player = climber(other))
        *static_cast<bool*>(fieldOf(*player, "climbladder", FieldKind::Bool)) = false;
}

}  // namespace kestrel
