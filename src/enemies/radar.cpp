/*
 * Places the radar square once per frame and draws it in the GUI pass from the stored corner.
 * World offsets from the player become pixels around the square's middle, and objects too far off
 * or too near the rim are dropped. The heading comes from the radar's own transform while
 * positions are measured from Player, so the two should turn together.
 */
#include "enemies/radar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"

using namespace kestrel;

void Radar::describe(Describe<Radar>& d) {
    d.field("inposition", &Radar::inposition)
        .field("Size", &Radar::Size)
        .field("Distance", &Radar::Distance)
        .field("Alpha", &Radar::Alpha)
        .field("Navtexture", &Radar::Navtexture)
        .field("EnemyTag", &Radar::EnemyTag)
        .field("NavCompass", &Radar::NavCompass)
        .field("NavBG", &Radar::NavBG)
        .field("PositionOffset", &Radar::PositionOffset)
        .field("Scale", &Radar::Scale)
        .field("PositionAlignment", &Radar::PositionAlignment)
        .field("MapRotation", &Radar::MapRotation)
        .field("Player", &Radar::Player)
        .field("Show", &Radar::Show)
        .field("ColorMult", &Radar::ColorMult);
}

void Radar::onFrame() {
    layout();
}

void Radar::layout() {
    if (!Player) Player = &gameObject();
    // Written back to the field because ConvertToNavPosition divides by Scale.
    if (Scale <= 0) Scale = 1;
    const Vector2 screen = engine().subsystem<UiSystem>().screenSize();
    const int width = int(screen.x), height = int(screen.y);
    Vector2 corner{0, 0};
    switch (Alignment(PositionAlignment)) {
        // Without an anchor the offset itself is the corner, in screen pixels.
        case Alignment::None:
            inposition = PositionOffset;
            return;
        case Alignment::LeftTop:
            break;
        case Alignment::RightTop:
            corner = {float(width) - Size, 0};
            break;
        case Alignment::LeftBot:
            corner = {0, float(height) - Size};
            break;
        case Alignment::RightBot:
            corner = {float(width) - Size, float(height) - Size};
            break;
        // The halving is done in whole pixels: a width of 1281 and Size 400 give 640 - 200 = 440.
        case Alignment::MiddleTop:
            corner = {float(width / 2) - 0.5f * Size, 0};
            break;
        case Alignment::MiddleBot:
            corner = {float(width / 2) - 0.5f * Size, float(height) - Size};
            break;
        default:  // a number outside the enum: left where it was
            return;
    }
    inposition = corner + PositionOffset;
}

Vector2 Radar::centre() const {
    return inposition + Vector2{Size / 2, Size / 2};
}

// The formula reduces to the middle of the square plus the offset divided by Scale, with z negated
// because GUI y runs downward. With Size 400 and Scale 2, an object 50 units along x and 30 along
// z lands at (225, 185) from the corner: 25 pixels right of the middle and 15 above it.
Vector2 Radar::ConvertToNavPosition(Vector3 pos) const {
    const GameObject* player = Player.get();
    if (!player) return {0, 0};
    const Vector3 at = player->transform().position();
    return {inposition.x + ((pos.x - at.x) + Size * Scale * 0.5f) / Scale,
            inposition.y + (Size * Scale * 0.5f - (pos.z - at.z)) / Scale};
}

void Radar::DrawNav(const std::vector<GameObject*>& enemylists, const std::string& navtexture) {
    const GameObject* player = Player.get();
    if (!player) return;
    ImmediateGui& gui = ImmediateGui::of(*this);
    const SpriteInfo& image = engine().subsystem<UiSystem>().sprite(navtexture);
    const Vector3 at = player->transform().position();
    for (const GameObject* enemy : enemylists) {
        const Vector3 position = enemy->transform().position();
        // Height counts in this distance, although the blip's place ignores it. Distance 100 at
        // Scale 2 reaches 200 world units.
        if (glm::distance(position, at) > Distance * Scale) continue;
        // The rim test below uses half the image's unscaled width: with Size 400 and a 20-pixel
        // image, the blip must lie less than 190 pixels from the middle.
        const Vector2 p = ConvertToNavPosition(position);
        // Kept inside the inscribed circle, image included.
        if (!(glm::distance(p, centre()) + float(image.width / 2) < Size * 0.5f)) continue;
        // Zooming out shrinks the blips, but zooming in never enlarges them: a 32-pixel image is
        // 16 wide at Scale 2 and still 32 at Scale 0.5.
        const float s = std::max(Scale, 1.0f);
        const float w = float(image.width) / s, h = float(image.height) / s;
        gui.drawTexture({p.x - 0.5f * w, p.y - 0.5f * h, w, h}, navtexture);
    }
}

void Radar::onGui() {
    ImmediateGui& gui = ImmediateGui::of(*this);
    gui.setDepth(0);
    if (NavBG.empty()) return;
    gui.drawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
    if (!Show) return;
    // Set after the background is drawn, so this tint reaches only the blips and the compass.
    gui.color = {ColorMult.r, ColorMult.g, ColorMult.b, Alpha};
    const float yaw = transform().eulerAngles().y;
    if (MapRotation) gui.rotateAroundPivot(-yaw, centre());
    for (size_t i = 0; i < EnemyTag.size(); ++i)
        if (i < Navtexture.size() && !Navtexture[i].empty())
            DrawNav(engine().findAllWithTag(EnemyTag[i]), Navtexture[i]);
    // This turn adds to the earlier one. At yaw 90 with MapRotation, -90 + 90 leaves the compass
    // upright; without it, only the compass turns, by 90.
    gui.rotateAroundPivot(yaw, centre());
    if (!NavCompass.empty()) {
        const SpriteInfo& compass = engine().subsystem<UiSystem>().sprite(NavCompass);
        const float w = float(compass.width), h = float(compass.height);
        gui.drawTexture({inposition.x + Size / 2 - w / 2, inposition.y + Size / 2 - h / 2, w, h},
                        NavCompass);
    }
}
