#pragma once
// The ten-mission panel of the shop's flow. Each mission needs one particular shop gun chosen
// (exactly that one: a different gun, better or not, is refused with advice and a way to the
// shop); an allowed mission stores "Levelnumber" and loads its gameplay scene in the background
// behind the loading panel.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace kestrel {
class AsyncLoad;
}

class LevelsControl : public kestrel::Behaviour {
public:
    std::vector<kestrel::Ref<kestrel::GameObject>> LevelUnlocks;  // in mission order
    kestrel::Ref<kestrel::GameObject> Mainmenupenal;
    kestrel::Ref<kestrel::GameObject> Levelpeneal;
    kestrel::Ref<kestrel::GameObject> LoadingPenal;
    kestrel::Ref<kestrel::GameObject> BuyGunPoup;
    kestrel::Ref<kestrel::GameObject> WeaponPenal;
    kestrel::Ref<kestrel::Text> Displaytext;

    void onStart() override;
    // A mission button, with its 1-based mission number; numbers outside 1..10 do nothing.
    void OnclickButton(int levelno);
    void BuyGunBTN();
    void backbutton();

    static void describe(kestrel::Describe<LevelsControl>& d);

    // One mission of the panel: the shop gun it needs (-1: any) with the advice when another is
    // chosen, and the build index of its gameplay scene.
    struct Mission {
        int gun;
        const char* advice;
        int scene;
    };
    // Mission `levelno` (1..10); null outside the panel.
    static const Mission* mission(int levelno);

private:
    std::shared_ptr<kestrel::AsyncLoad> async;
    int Levelplaye = 0;
};
