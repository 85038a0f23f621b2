#pragma once
// A square radar drawn in the GUI pass: a background, one blip per tagged enemy in range (each
// tag with its own blip image) and a compass in the middle, centred on the player and scaled in
// world units per pixel. Either the blips turn with the radar object's heading and the compass
// stays upright (MapRotation), or the blips stay north-up and the compass turns.
//
// Screen coordinates are the GUI's: pixels, origin top-left, y down. Images are sprite names.
// Tags past the end of Navtexture have no blip image and are not drawn.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math_types.h"

// Where on the screen the radar square is anchored. Stored as its number in scene files.
enum class Alignment {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6
};

class Radar : public kestrel::Behaviour {
public:
    kestrel::Vector2 inposition{0, 0};  // top-left corner of the square, recomputed every frame
    float Size = 400;
    float Distance = 100;                 // detection range, times Scale
    float Alpha = 0.5f;                   // alpha of the blips' and compass's tint
    std::vector<std::string> Navtexture;  // blip image per entry of EnemyTag
    std::vector<std::string> EnemyTag;
    std::string NavCompass;  // empty: no compass
    std::string NavBG;       // empty: nothing is drawn
    kestrel::Vector2 PositionOffset{0, 0};
    float Scale = 1;                               // world units per pixel; <= 0 reads as 1
    int PositionAlignment = int(Alignment::None);  // an Alignment
    bool MapRotation = false;
    kestrel::Ref<kestrel::GameObject> Player;  // unset: the radar's own object
    bool Show = true;
    kestrel::Color ColorMult{1, 1, 1, 1};  // its alpha is replaced by Alpha

    // World position to GUI pixels; (0, 0) without a Player.
    kestrel::Vector2 ConvertToNavPosition(kestrel::Vector3 pos) const;
    // Draws the blips of one tag's objects with one image.
    void DrawNav(const std::vector<kestrel::GameObject*>& enemylists,
                 const std::string& navtexture);

    void onFrame() override;
    void onGui() override;

    static void describe(kestrel::Describe<Radar>& d);

private:
    // The layout step of each frame: the player, the scale and the anchored corner.
    void layout();
    kestrel::Vector2 centre() const;
};
