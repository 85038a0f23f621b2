#include "platform/platform_classes.h"

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kestrel {

void registerPlatformClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<AudioSource>("AudioSource");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<Image>("Image");
    registry.add<Slider>("Slider");
    registry.add<ClipPlayer>("ClipPlayer");
    registry.add<Animator>("Animator");
    registry.add<NavMeshAgent>("NavMeshAgent");
    registry.add<NavMeshSettings>("NavMeshSettings");
}

}  // namespace kestrel
