#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PHYSICS
#error "collider_shapes.h is private to its module: include platform/physics/physics_world.h"
#endif
// Builds a collider's Bullet shape (private to the physics module).

#include <string>

#include "platform/physics/physics_world_impl.h"

namespace kestrel {

// Fills entry.shape and entry.offset; returns what is wrong with the collider's sizes instead
// (empty when the shape was made).
std::string buildShape(ColliderEntry& entry, Vector3 lossyScale);

}  // namespace kestrel
