/*
 * Draws the whole panel first and acts on the clicks afterwards, so the box and buttons stay on
 * screen without a rig. A click does no more than write a new index into the rig.
 */
#include "demo/guicamerascript.h"

#include "platform/ui/immediate_gui.h"

using namespace kestrel;

void GUICameraScript::onGui() {
    ImmediateGui& gui = ImmediateGui::of(*this);
    const float width = gui.screenSize().x;
    gui.box({width - 150, 10, 140, 70});
    gui.label({width - 140, 20, 100, 25}, "Camera");
    const bool back = gui.button({width - 140, 40, 50, 25}, "<--");
    const bool forward = gui.button({width - 90, 40, 50, 25}, "-->");
    CameraScript* rig = CS.get();
    // With no views there is nothing to step to; the index stays.
    if (!rig || rig->CameraViews.empty()) return;
    const int last = int(rig->CameraViews.size()) - 1;
    // With three views `last` is 2: back from 0 gives 2, and forward from 2 gives 0.
    if (back) rig->CameraViewNum = rig->CameraViewNum - 1 < 0 ? last : rig->CameraViewNum - 1;
    if (forward) rig->CameraViewNum = rig->CameraViewNum + 1 > last ? 0 : rig->CameraViewNum + 1;
}
