/*
 * The blips are placed from the clock in onFrame, and the panel is drawn in onGui; the two share
 * no state. The panel's slider sets `volume`, which PlayClick reads when a button calls it.
 */
#include "demo/ui_gallery.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/immediate_gui.h"

using namespace kestrel;

void UiGallery::PlayClick() {
    if (AudioSource* source = speaker.get(); source && click) source->playOneShot(click, volume);
    // The click is counted even when no speaker or clip is set.
    ++clicks_;
    if (Text* shown = status.get()) shown->text = "Clicks: " + std::to_string(clicks_);
}

void UiGallery::onFrame() {
    // Each blip keeps its own radius and starts a little further round than the one before.
    const float turned = glm::radians(orbitSpeed * engine().time().time());
    for (size_t i = 0; i < blips.size(); ++i) {
        Transform* blip = blips[i].get();
        if (!blip) continue;
        const float radius = 30.0f + 25.0f * float(i);
        // Odd blips circle the other way. At time 0 blip 2 stands 2 radians round a circle of
        // radius 80.
        const float angle = turned * (i % 2 ? -1.0f : 1.0f) + float(i);
        blip->setPosition({radius * std::sin(angle), 0, radius * std::cos(angle)});
    }
}

void UiGallery::onGui() {
    ImmediateGui& gui = ImmediateGui::of(*this);
    gui.setDepth(1);  // under the radar, which draws at depth 0
    gui.box({20, 20, 260, 200}, "Immediate panel");
    gui.label({36, 50, 220, 20}, "Volume " + std::to_string(int(volume * 100)) + "%");
    volume = gui.horizontalSlider({36, 74, 220, 20}, volume, 0, 1);
    if (gui.button({36, 104, 220, 36}, "Click")) PlayClick();
    gui.drawTexture({36, 150, 48, 48}, "blip");
    // Colour and rotation affect what is drawn after them, so the turned label stays last.
    gui.contentColor = {1, 0.8f, 0.2f, 1};
    gui.rotateAroundPivot(15, {180, 174});
    gui.label({120, 166, 140, 20}, "Turned label");
}
