/*
 * The label is found once at start; each physics step then lowers Alpha and copies it to the
 * label. The popup's end depends on Alpha alone, so it also goes when it has no label.
 */
#include "player/hpparticlescript.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/text_mesh.h"

using namespace kestrel;

namespace {
const float kGoneBelow = 0.005f;  // opacity under which the popup is no longer worth keeping
}

void HPParticleScript::describe(Describe<HPParticleScript>& d) {
    d.field("Alpha", &HPParticleScript::Alpha).field("FadeSpeed", &HPParticleScript::FadeSpeed);
}

void HPParticleScript::onStart() {
    Transform* label = transform().find("HPLabel");
    HPLabel = label ? &label->gameObject() : nullptr;
}

void HPParticleScript::onPhysicsStep() {
    const float t = math::clamp01(FadeSpeed * engine().time().deltaTime());
    // With FadeSpeed 1 and a step of 0.02 s, Alpha goes 1, 0.98, 0.9604: it nears 0 without
    // reaching it, hence the kGoneBelow limit.
    Alpha = Alpha + (0 - Alpha) * t;
    if (TextMesh* text = HPLabel ? HPLabel->getComponent<TextMesh>() : nullptr)
        text->color.a = Alpha;
    if (Alpha < kGoneBelow) engine().destroy(gameObject());
}
