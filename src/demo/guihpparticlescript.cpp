/*
 * Each GUI pass reads the sliders into this object's fields and then hands the values on: the fade
 * speed to the popup template, the colour, push and mode to the player's collision script.
 * ChangeHPType picks both the sliders drawn and the values sent, so a value whose sliders are
 * hidden keeps its last setting here. The arrow buttons come last and set the mode for the next
 * pass. Without a template or a player the panel still draws, and that part of the sending is
 * skipped.
 */
#include "demo/guihpparticlescript.h"

#include "platform/core/engine.h"
#include "platform/ui/immediate_gui.h"
#include "player/hpparticlescript.h"
#include "player/playercollisionscript.h"

using namespace kestrel;

void GUIHPParticleScript::describe(Describe<GUIHPParticleScript>& d) {
    d.field("HPP", &GUIHPParticleScript::HPP)
        .field("Player", &GUIHPParticleScript::Player)
        .field("ChangeHPType", &GUIHPParticleScript::ChangeHPType)
        .field("HPParticleTypeName", &GUIHPParticleScript::HPParticleTypeName)
        .field("CR", &GUIHPParticleScript::CR)
        .field("CG", &GUIHPParticleScript::CG)
        .field("CB", &GUIHPParticleScript::CB)
        .field("Force", &GUIHPParticleScript::Force)
        .field("ForceScatter", &GUIHPParticleScript::ForceScatter)
        .field("FadeSpeed", &GUIHPParticleScript::FadeSpeed);
}

// A lime green to start the custom colour from, whatever the scene holds.
void GUIHPParticleScript::onStart() {
    CR = 0.25f;
    CG = 1;
    CB = 0;
}

// The last slider starts at 240, which is why the push block begins at 260 when both blocks are
// shown.
void GUIHPParticleScript::colorBlock() {
    ImmediateGui& gui = ImmediateGui::of(*this);
    gui.label({20, 180, 110, 25}, "Color(RGB)");
    CR = gui.horizontalSlider({20, 200, 100, 25}, CR, 0, 1);
    CG = gui.horizontalSlider({20, 220, 100, 25}, CG, 0, 1);
    CB = gui.horizontalSlider({20, 240, 100, 25}, CB, 0, 1);
}

// `top` lets one block serve two layouts: at 180 when it stands alone, at 260 under the colour
// sliders. Rows are 20 apart, so the scatter slider lands at 280 or 360.
void GUIHPParticleScript::forceBlock(float top) {
    ImmediateGui& gui = ImmediateGui::of(*this);
    gui.label({20, top, 110, 25}, "Force(xyz)");
    Force.x = gui.horizontalSlider({20, top + 20, 100, 25}, Force.x, -300, 300);
    Force.y = gui.horizontalSlider({20, top + 40, 100, 25}, Force.y, -300, 300);
    Force.z = gui.horizontalSlider({20, top + 60, 100, 25}, Force.z, -300, 300);
    gui.label({20, top + 80, 110, 25}, "Force Scatter");
    ForceScatter = gui.horizontalSlider({20, top + 100, 100, 25}, ForceScatter, 0, 100);
}

void GUIHPParticleScript::onGui() {
    ImmediateGui& gui = ImmediateGui::of(*this);
    const float height = gui.screenSize().y;
    gui.box({10, 10, 150, height - 20});
    gui.label({20, 20, 200, 25}, "HP Particle Settings");
    gui.label({20, 60, 200, 25}, "FadeSpeed");
    FadeSpeed = gui.horizontalSlider({20, 80, 100, 25}, FadeSpeed, 0.1f, 10);
    if (!HPP.empty()) {
        // The write goes to the template by name, into the FadeSpeed field of its
        // HPParticleScript. An empty reference never gets here, so a panel set up without a
        // template gives no warning.
        const Status set = engine().templates().setNumber(HPP.name, classInfoOf<HPParticleScript>(),
                                                          "FadeSpeed", FadeSpeed);
        // The write is tried on every pass, so a lasting failure would fill the log; `warned_`
        // lets the first one through and is not reset.
        if (!set && !warned_) engine().log().warning("GUIHPParticleScript: " + set.message());
        warned_ = warned_ || !set;
    }

    GameObject* player = Player.get();
    // Looked up anew on each pass, so a player that has gone is noticed. With null here the cases
    // below still draw their sliders but send nothing.
    PlayerCollisionScript* collision =
        player ? player->getComponent<PlayerCollisionScript>() : nullptr;
    const Color custom{CR, CG, CB, 1};
    switch (ChangeHPType) {
        case 0:
            HPParticleTypeName = "Default Color & Force";
            // Only the mode is sent; the custom colour and push on the player are left as they
            // are.
            if (collision) collision->ChangeHPType = EnumChangeHPType::Normal;
            break;
        case 1:
            HPParticleTypeName = "Custom Color";
            colorBlock();
            if (collision) {
                collision->CustomColor = custom;
                collision->ChangeHPType = EnumChangeHPType::CustomColor;
            }
            break;
        case 2:
            HPParticleTypeName = "Custom Force";
            forceBlock(180);
            if (collision) {
                collision->CustomForce = Force;
                collision->CustomForceScatter = ForceScatter;
                collision->ChangeHPType = EnumChangeHPType::CustomForce;
            }
            break;
        case 3:
            HPParticleTypeName = "Custom Color & Force";
            colorBlock();
            forceBlock(260);
            if (collision) {
                collision->CustomColor = custom;
                collision->CustomForce = Force;
                collision->CustomForceScatter = ForceScatter;
                collision->ChangeHPType = EnumChangeHPType::CustomColorandForce;
            }
            break;
        // A mode outside 0 to 3 sends nothing and leaves the name as it was.
        default:
            break;
    }
    // Drawn after the switch, so it shows the name this pass's mode has just set.
    gui.label({20, 120, 200, 25}, HPParticleTypeName);
    // Round in both directions; the new mode is drawn from the next pass on.
    if (gui.button({20, 140, 50, 25}, "<--"))
        ChangeHPType = ChangeHPType == 0 ? 3 : ChangeHPType - 1;
    if (gui.button({70, 140, 50, 25}, "-->"))
        ChangeHPType = ChangeHPType == 3 ? 0 : ChangeHPType + 1;
}
