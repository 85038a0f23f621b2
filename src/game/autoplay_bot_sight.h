#pragma once
// How the autoplay bot tells what it looks at: an enemy or a vehicle, a civilian, a body that is
// down. Shared by its senses and its trigger finger.

#include <algorithm>
#include <array>
#include <string_view>

#include "kits/npc/npc_brain.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace botsight {

// Tags of what the bot fights: soldiers, and the vehicles the hit-location rules call planes.
inline constexpr std::array kTargetTags = {"Enemy", "Plane"};
inline constexpr std::string_view kCivilianTag = "People";

inline kestrel::Vector3 flat(kestrel::Vector3 v) {
    return {v.x, 0, v.z};
}

inline bool isTarget(const kestrel::GameObject& object) {
    return std::find(kTargetTags.begin(), kTargetTags.end(), object.tag()) != kTargetTags.end();
}

// A soldier that goes down falls as a ragdoll (its bones leave the animation and move by
// physics) and stops acting: its brain is switched off in the moment it falls. Its body stays a
// while, and a person sees it fall and shoots it no more. A raider that stops to shoot leaves its
// path (its navigation agent is off) but stands.
inline bool standing(const kestrel::GameObject& object) {
    if (const auto* brain = object.getComponent<NpcBrain>(); brain && !brain->enabled())
        return false;
    const auto* bone = object.getComponentInChildren<kestrel::Rigidbody>();
    return !bone || bone->isKinematic;
}

// What a hit collider belongs to: its nearest holder tagged as a target or a civilian (a
// soldier's arm belongs to the soldier), else the object itself.
inline kestrel::GameObject& ownerOf(kestrel::Transform& node) {
    for (kestrel::Transform* at = &node; at; at = at->parent())
        if (isTarget(at->gameObject()) || at->gameObject().tag() == kCivilianTag)
            return at->gameObject();
    return node.gameObject();
}

}  // namespace botsight
