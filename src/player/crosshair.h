#pragma once
// The crosshair of the player's HUD: four arms around the centre of the screen, each as far from
// it as the gun in hand spreads its bullets, so the cross is wide from the hip and closes in as
// the view zooms. The weapon selector shows and hides it (no cross while running, reloading or
// aiming down the sights); this only sets how far it is open.

#include "platform/core/behaviour.h"
#include "platform/ui/rect_transform.h"

class weaponselector;

class Crosshair : public kestrel::Behaviour {
public:
    kestrel::Ref<weaponselector> inventory;  // whose active weapon sets the spread
    // The arms, each placed by its end nearest the centre (its pivot).
    kestrel::Ref<kestrel::RectTransform> up, down, left, right;
    float minimumGap = 4;  // canvas units: a tight cross still shows the point aimed at

    // Canvas units from the centre to each arm, as last placed.
    float gap() const { return gap_; }

    void onLateFrame() override;

    static void describe(kestrel::Describe<Crosshair>& d);

private:
    float spread() const;

    float gap_ = 0;
};
