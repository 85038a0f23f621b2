#pragma once
// The gun shop of the shop's flow: guns bought with the float coin balance "CoinCollected", each
// in one of three states (not owned: Buy; owned: Select; chosen: Selected), the chosen one stored
// in "Gunslteded" for the mission panel's gun requirement and the gameplay scene's inventory.
// A gun's price is the text of its Buy button's first child, so the scene's label is the price.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class GunsPurchase : public kestrel::Behaviour {
public:
    // Per gun, indexed by the shop's gun index from 0.
    std::vector<kestrel::Ref<kestrel::GameObject>> _buttonSelect;
    std::vector<kestrel::Ref<kestrel::GameObject>> _buttonSelected;
    std::vector<kestrel::Ref<kestrel::GameObject>> _buttonBuy;
    std::vector<std::string> _WeaponName;  // the profile key of each gun's ownership (1: owned)
    std::vector<kestrel::Ref<kestrel::GameObject>> GunsClick;  // each gun's detail view
    kestrel::Ref<kestrel::GameObject> weaponPenal;
    kestrel::Ref<kestrel::GameObject> MainMenuPenal;
    kestrel::Ref<kestrel::GameObject> MissionPenal;
    kestrel::Ref<kestrel::GameObject> PLaynextbtn;  // on to the missions, right after a choice
    kestrel::Ref<kestrel::GameObject> PoupPenal;    // not enough coins
    kestrel::Ref<kestrel::Text> _CoinText;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void btnhide();
    void UnlockGuns();
    void ShowInformationCharacter();
    void ClickGun(int k);
    void ClickSelect(int numberButton);
    void BuyUnlockCharacter(int number);
    void backBtn();
    void NextPlayBtn();
    void PoupPenalShow();

    static void describe(kestrel::Describe<GunsPurchase>& d);

private:
    // The ownership refreshes cover the first five guns; buying records all six.
    static constexpr int kRefreshedGuns = 5;
    bool owned(int gun) const;
    // Shows Select instead of Selected for every owned gun of the first five.
    void showOwnedAsSelectable();
    void showBalance();
};
