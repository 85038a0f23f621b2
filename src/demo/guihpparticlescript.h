#pragma once
// The hit-point popups' tuning panel, drawn in the immediate GUI every pass down the left edge:
// the popups' fade speed, and the display mode the player's hit counter uses (the default look,
// a custom colour, a custom push, or both), with the colour and push to use. The mode is picked
// with two arrow buttons that wrap round; the values go into the popup template and the
// player's PlayerCollisionScript on every pass.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math_types.h"
#include "platform/core/template_library.h"

class GUIHPParticleScript : public kestrel::Behaviour {
public:
    kestrel::TemplateRef HPP;                  // the popup template, carrying an HPParticleScript
    kestrel::Ref<kestrel::GameObject> Player;  // carries the PlayerCollisionScript
    int ChangeHPType = 0;                      // 0 default, 1 colour, 2 push, 3 colour and push
    std::string HPParticleTypeName = "Default Color & Force";
    float CR = 0, CG = 0, CB = 0;  // set before the first frame
    kestrel::Vector3 Force{0, 250, 0};
    float ForceScatter = 50;
    float FadeSpeed = 2.5f;

    void onStart() override;
    void onGui() override;

    static void describe(kestrel::Describe<GUIHPParticleScript>& d);

private:
    void colorBlock();
    void forceBlock(float top);
    bool warned_ = false;
};
