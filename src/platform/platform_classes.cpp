#include "platform/platform_classes.h"

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_settings.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kestrel {

void registerPlatformClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<AudioSource>("AudioSource");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<ClipPlayer>("ClipPlayer");
    registry.add<Animator>("Animator");
    registry.add<NavMeshAgent>("NavMeshAgent");
    registry.add<NavMeshSettings>("NavMeshSettings");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<HingeJoint>("HingeJoint");
    registry.add<ConeTwistJoint>("ConeTwistJoint");
    registry.add<CharacterController>("CharacterController");
}

}  // namespace kestrel
