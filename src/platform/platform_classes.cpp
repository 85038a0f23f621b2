/*
 * Fills the shared class registry with the platform's component types, each under a string equal
 * to its C++ class name. Nothing registers itself at static initialisation: the names become known
 * when registerPlatformClasses() runs, so that call has to come before a scene file's components
 * are looked up by name. A new component needs both its header among the includes and a line in
 * the function.
 */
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
#include "platform/render/camera.h"
#include "platform/render/fly_camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_fog.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/button_navigator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hide_on_screen_controls.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kestrel {

// The string and the template argument are independent. Renaming a C++ class while keeping its
// string leaves existing scene files readable, whereas changing the string orphans the scenes that
// still use the old name. The compiler checks only the type, so a misspelt string builds without
// complaint.
void registerPlatformClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<AudioSource>("AudioSource");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<ButtonNavigator>("ButtonNavigator");
    registry.add<HideOnScreenControls>("HideOnScreenControls");
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<Image>("Image");
    registry.add<Slider>("Slider");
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
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Light>("Light");
    registry.add<Camera>("Camera");
    registry.add<FaceCamera>("FaceCamera");
    registry.add<FlyCamera>("FlyCamera");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<TextMesh>("TextMesh");
    registry.add<SceneFog>("SceneFog");
}

}  // namespace kestrel
