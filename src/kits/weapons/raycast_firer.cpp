/*
 * Fires a shot as a number of independent rays, each with its own random spread. A ray that meets
 * something solid pushes its rigidbody, sends the damage message, calls the hit receivers and last
 * places a mark chosen by the surface's layer and tag. The order matters: the hit can destroy the
 * struck object, so the surface is read before the damage goes out, and the mark is attached only
 * to a parent that is not being destroyed.
 */
#include "kits/weapons/raycast_firer.h"

#include "kits/weapons/firearm_hits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/messages.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

namespace {
const int kBloodLayer = 16;
}

void RaycastFirer::describe(Describe<RaycastFirer>& d) {
    d.field("force", &RaycastFirer::force)
        .field("damage", &RaycastFirer::damage)
        .field("range", &RaycastFirer::range)
        .field("mask", &RaycastFirer::mask)
        .field("projectilecount", &RaycastFirer::projectilecount)
        .field("inaccuracy", &RaycastFirer::inaccuracy)
        .field("untaggedImpact", &RaycastFirer::untaggedImpact)
        .field("concreteImpact", &RaycastFirer::concreteImpact)
        .field("nodecalImpact", &RaycastFirer::nodecalImpact)
        .field("metalImpact", &RaycastFirer::metalImpact)
        .field("woodImpact", &RaycastFirer::woodImpact)
        .field("waterImpact", &RaycastFirer::waterImpact)
        .field("glassImpact", &RaycastFirer::glassImpact)
        .field("bloodImpact", &RaycastFirer::bloodImpact)
        .op("fireShot", &RaycastFirer::fireShot);
}

void RaycastFirer::fireShot() {
    for (int i = 0; i < projectilecount; ++i)
        fireBullet();
}

bool RaycastFirer::fireBullet() {
    Random& random = engine().random();
    const Transform& node = transform();
    // The offsets are added to the forward vector, so `inaccuracy` is a slope: 0.02 strays up to
    // about 2 units along each axis at a distance of 100.
    const Vector3 direction = node.forward() + node.up() * random.range(-inaccuracy, inaccuracy) +
                              node.right() * random.range(-inaccuracy, inaccuracy);
    RaycastHit hit;
    // Bullets fly through trigger volumes (a pickup, a ladder): they stop at what is solid.
    if (!engine().subsystem<PhysicsWorld>().raycast(node.position(), direction, hit, range,
                                                    uint32_t(mask), QueryTriggers::Ignore))
        return false;
    // With the spread added, the direction is no longer of unit length, so it is normalized to
    // keep the push equal to `force`.
    if (hit.rigidbody)
        hit.rigidbody->addForceAtPosition(glm::normalize(direction) * force, hit.point);
    GameObject& struck = hit.collider->gameObject();
    // The hit may destroy its object, so read what the mark needs first.
    const std::string tag = struck.tag();
    // Flesh wins over the tag's own mark: an object on this layer tagged "metal" still gets
    // bloodImpact.
    const bool flesh = struck.layer() == kBloodLayer || tag == "Flesh";
    sendMessageUpwards(struck, "Damage", damage, Receiver::Optional);
    handFirearmHit(struck, damage, transform());
    if (flesh) {
        sendMessageUpwards(struck, "hitvector", hit.point, Receiver::Optional);
        placeMark(bloodImpact, hit);
    } else if (const TemplateRef* mark = markFor(tag)) {
        placeMark(*mark, hit);
    }
    return true;
}

// Tags must match exactly, case included; for any other tag the result is null and the caller
// leaves no mark.
const TemplateRef* RaycastFirer::markFor(const std::string& tag) const {
    if (tag == "Untagged") return &untaggedImpact;
    if (tag == "concrete") return &concreteImpact;
    if (tag == "nodecal") return &nodecalImpact;
    if (tag == "metal") return &metalImpact;
    if (tag == "wood") return &woodImpact;
    if (tag == "water") return &waterImpact;
    if (tag == "glass") return &glassImpact;
    return nullptr;
}

void RaycastFirer::placeMark(const TemplateRef& mark, const RaycastHit& hit) {
    if (mark.empty()) return;
    // The random turn is about the mark's own up axis, before that axis is tilted onto the surface
    // normal, so repeated marks differ but still lie flat.
    const float twist = float(engine().random().range(-90, 90));
    const Quaternion pose =
        math::fromToRotation({0, 1, 0}, hit.normal) * math::angleAxis(twist, {0, 1, 0});
    Transform* parent = hit.collider ? &hit.collider->transform() : nullptr;
    // A mark attached to an object on its way out would go with it, so it is left without a parent
    // instead.
    if (parent && parent->gameObject().isDestroying()) parent = nullptr;
    GameObject* made = engine().instantiate(mark.name, hit.point, pose);
    if (made && parent) made->transform().setParent(parent, true);
}

}  // namespace kestrel
