/*
 * Runs a gun shop whose lasting state sits in the profile: an ownership key per gun, the coin
 * balance and the chosen index. The operations read or write those keys and then switch the
 * per-gun buttons to match. A purchase goes from the Buy label's price through the balance check
 * to the profile writes and the button swap. Choosing a gun is a separate step, and the only one
 * that reveals the button to the missions. Creation hides the Select and Selected buttons before
 * the start brings back those of owned guns, so that order matters.
 */
#include "frontend/gunspurchase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "frontend/panels.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;
using frontend::show;
using frontend::showAll;

namespace {

// Of the guns a purchase records, these also note the purchase in "GunBuyItem".
constexpr int kNotedPurchases = 5;

// The price on a Buy button: the text of its first child read as a real number; none when the
// button, its child or its text is missing, or the text is not a number.
std::optional<float> priceOn(const GameObject* buyButton) {
    if (!buyButton || buyButton->transform().childCount() == 0) return std::nullopt;
    const Text* label = buyButton->transform().child(0).gameObject().getComponent<Text>();
    if (!label) return std::nullopt;
    const std::string& text = label->text;
    float price = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
    // The whole label has to be consumed: "1,500" parses as 1 and stops at the comma, so it counts
    // as no price rather than a price of 1. The finite test is there because from_chars also
    // accepts "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(price))
        return std::nullopt;
    return price;
}

}  // namespace

void GunsPurchase::describe(Describe<GunsPurchase>& d) {
    d.field("_buttonSelect", &GunsPurchase::_buttonSelect)
        .field("_buttonSelected", &GunsPurchase::_buttonSelected)
        .field("_buttonBuy", &GunsPurchase::_buttonBuy)
        .field("_WeaponName", &GunsPurchase::_WeaponName)
        .field("GunsClick", &GunsPurchase::GunsClick)
        .field("weaponPenal", &GunsPurchase::weaponPenal)
        .field("MainMenuPenal", &GunsPurchase::MainMenuPenal)
        .field("MissionPenal", &GunsPurchase::MissionPenal)
        .field("PLaynextbtn", &GunsPurchase::PLaynextbtn)
        .field("PoupPenal", &GunsPurchase::PoupPenal)
        .field("_CoinText", &GunsPurchase::_CoinText)
        .op("btnhide", &GunsPurchase::btnhide)
        .op("UnlockGuns", &GunsPurchase::UnlockGuns)
        .op("ShowInformationCharacter", &GunsPurchase::ShowInformationCharacter)
        .op("ClickGun", &GunsPurchase::ClickGun)
        .op("ClickSelect", &GunsPurchase::ClickSelect)
        .op("BuyUnlockCharacter", &GunsPurchase::BuyUnlockCharacter)
        .op("backBtn", &GunsPurchase::backBtn)
        .op("NextPlayBtn", &GunsPurchase::NextPlayBtn)
        .op("PoupPenalShow", &GunsPurchase::PoupPenalShow);
}

void GunsPurchase::onCreate() {
    btnhide();
}

void GunsPurchase::onStart() {
    // Runs before ShowInformationCharacter, which then adjusts the buttons of the last chosen gun
    // on top of this refresh.
    UnlockGuns();
    showBalance();
    show(PLaynextbtn, false);
    ShowInformationCharacter();
}

// Coins earned elsewhere show without the shop being opened again.
void GunsPurchase::onFrame() {
    showBalance();
}

void GunsPurchase::showBalance() {
    if (Text* text = _CoinText.get())
        text->text = formatShortest(engine().profile().getFloat("CoinCollected"));
}

bool GunsPurchase::owned(int gun) const {
    // Only the exact value 1 means owned. An index outside the list of names answers false without
    // a profile read.
    return gun >= 0 && size_t(gun) < _WeaponName.size() &&
           engine().profile().getInt(_WeaponName[size_t(gun)]) == 1;
}

void GunsPurchase::showOwnedAsSelectable() {
    for (int j = 0; j < kRefreshedGuns; ++j)
        if (owned(j)) {
            show(_buttonSelected, j, false);
            show(_buttonSelect, j, true);
        }
}

void GunsPurchase::btnhide() {
    for (size_t i = 0; i < _buttonSelect.size(); ++i) {
        show(_buttonSelected, int(i), false);
        show(_buttonSelect, int(i), false);
    }
}

// Rebuilds the look of owned guns from the profile, Buy giving way to Select. Guns not owned are
// skipped, so their buttons stay as they were.
void GunsPurchase::UnlockGuns() {
    for (int j = 0; j < kRefreshedGuns; ++j) {
        if (!owned(j)) continue;
        show(_buttonBuy, j, false);
        show(_buttonSelect, j, true);
        if (j == 0) show(_buttonSelected, 0, false);
    }
}

// The shop opens with no gun chosen: the last choice shows its Select button again, and the way
// on to the missions waits for a new choice.
void GunsPurchase::ShowInformationCharacter() {
    showAll(_buttonSelected, false);
    // Until the first gun's key holds a positive value, the stored choice is not read and no
    // Select button is shown here.
    if (_WeaponName.empty() || engine().profile().getInt(_WeaponName[0]) <= 0) return;
    const int chosen = engine().profile().getInt("ChooseGun");
    show(_buttonSelected, chosen, false);
    show(_buttonSelect, chosen, true);
}

// Looking at a gun withdraws the visible choice: the refreshed owned guns go back to Select and
// the way on is hidden until ClickSelect runs again. The stored choice is not touched.
void GunsPurchase::ClickGun(int k) {
    showAll(GunsClick, false);
    showOwnedAsSelectable();
    show(PLaynextbtn, false);
    show(GunsClick, k, true);
}

void GunsPurchase::ClickSelect(int numberButton) {
    showAll(_buttonSelected, false);
    // Select returns to the owned guns first and is then taken from the chosen one. With guns 0
    // and 2 owned and 2 chosen, the loop shows Select on both, and the lines below leave gun 2
    // with Selected alone. The other order would show both buttons on gun 2.
    for (int j = 0; j < kRefreshedGuns; ++j)
        if (owned(j)) show(_buttonSelect, j, true);
    show(_buttonSelected, numberButton, true);
    show(_buttonSelect, numberButton, false);
    ProfileStore& profile = engine().profile();
    // Both keys take the same index: ShowInformationCharacter reads "ChooseGun" back, while
    // LevelsControl compares "Gunslteded" with the gun a mission needs.
    profile.setInt("ChooseGun", numberButton);
    profile.setInt("Gunslteded", numberButton);
    engine().log().info(std::to_string(profile.getInt("Gunslteded")));
    (void)profile.save();
    show(PLaynextbtn, true);
}

void GunsPurchase::BuyUnlockCharacter(int number) {
    show(PLaynextbtn, false);
    engine().log().info(std::to_string(number));
    // The index must fit both lists, because the ownership key comes from one and the price label
    // from the other.
    if (number < 0 || size_t(number) >= _WeaponName.size() || size_t(number) >= _buttonBuy.size()) {
        engine().log().warning(
            "GunsPurchase: gun " + std::to_string(number) + " is not in the shop (it sells " +
            std::to_string(std::min(_WeaponName.size(), _buttonBuy.size())) + ")");
        return;
    }
    const std::string& key = _WeaponName[size_t(number)];
    // The price is settled before anything is written, so an unreadable label leaves coins and
    // ownership as they were.
    const std::optional<float> price = priceOn(_buttonBuy[size_t(number)].get());
    if (!price) {
        engine().log().warning("GunsPurchase: the price label of gun " + std::to_string(number) +
                               " (the first child of _buttonBuy[" + std::to_string(number) +
                               "]) holds no number");
        return;
    }
    engine().log().info(key + "    Pay " + formatShortest(*price));
    ProfileStore& profile = engine().profile();
    const float balance = profile.getFloat("CoinCollected");
    // A balance equal to the price is enough: 500 coins buy a gun at 500 and leave 0.
    if (*price > balance) {
        show(PoupPenal, true);
        return;
    }
    // Ownership and the reduced balance are both set before the save below, with no way out in
    // between, so one save covers the two.
    profile.setInt(key, 1);
    // The note is 1-based: gun 0 stores 1 and gun 4 stores 5, while gun 5 leaves the key as it
    // was.
    if (number < kNotedPurchases) profile.setInt("GunBuyItem", number + 1);
    profile.setFloat("CoinCollected", balance - *price);
    showBalance();
    // Buying does not choose: the gun moves to Select, and the player still has to press it to go
    // on.
    show(_buttonBuy, number, false);
    show(_buttonSelect, number, true);
    (void)profile.save();
    engine().log().info(std::to_string(profile.getInt(key)) + "     " + formatShortest(*price) +
                        " name of gun " + key + "       " +
                        formatShortest(profile.getFloat("CoinCollected")) + "       " +
                        std::to_string(number));
}

void GunsPurchase::backBtn() {
    show(weaponPenal, false);
    show(MainMenuPenal, true);
}

// Besides changing panels, this puts the shop back to having no visible choice, so a return to it
// asks for a new one. The stored gun stays for the missions.
void GunsPurchase::NextPlayBtn() {
    show(weaponPenal, false);
    show(MissionPenal, true);
    show(PLaynextbtn, false);
    showOwnedAsSelectable();
}

// Closes the notice that BuyUnlockCharacter opens when the coins fall short; it does not open it.
void GunsPurchase::PoupPenalShow() {
    show(PoupPenal, false);
    show(PLaynextbtn, false);
}
