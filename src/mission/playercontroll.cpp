/*
 * Runs a mission from its first frame to the panel that ends it. onFrame reads the kill, bomb and
 * failure values held in GameManager's static members and turns them into panels, scheduled calls
 * and a stopped clock. A met target leads through testCompletion to a skip control, after a
 * celebration where the mission has one, and GameFinish then saves progress and shows the figures.
 * Panel buttons arrive by name in OnButtonClick, which pauses, resumes or loads a scene. These
 * paths share the engine's time scale, so one that stops it relies on another to set it back to 1.
 */
#include "mission/playercontroll.h"

#include <array>

#include "ads/admanager.h"
#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/input/input.h"
#include "platform/profile/profile_store.h"
#include "player/playercontroller.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"
#include "state/run_state.h"
#include "state/unset_fields.h"

using namespace kestrel;

PlayerControll* PlayerControll::instance = nullptr;

namespace {

// The celebration objects in DanceObjects.
constexpr size_t kIndustrial = 0, kJungle = 1, kSnow = 2, kCelebrations = 3;

// Which map each of the first 31 missions plays on, as the celebration it ends with: bit n of a
// mask is mission n. Mission 24 is in none, and missions past 30 end without a celebration.
struct Celebration {
    unsigned missions;
    // Passed to schedule as it stands, so it has to match a name registered with op in describe.
    const char* operation;
};
// Mission 4 as an example: 0x224a6492 shifted right by 4 is 0x0224a649, whose lowest bit is 1, so
// it celebrates as Jungle. The masks share no bit, so a mission matches one of them at most and
// their order does not matter.
constexpr std::array kCelebrationMasks = {
    Celebration{0x224a6492u, "Jungle"},
    Celebration{0x54941924u, "Snow"},
    Celebration{0x08218249u, "Industrial"},
};
constexpr unsigned kLastCelebratedMission = 30;

constexpr int kMenuScene = 1;
// "nextlevelplay": where the menu opens.
constexpr int kMenuOnMainScreen = 0, kMenuOnGarage = 1;
// "Levelnumber" of the bomb mission, which also needs both bomb points reached.
constexpr int kBombMission = 47;
constexpr int kBombPoints = 2;
// Below this the mission stops and offers health for a video.
constexpr float kContinueOfferBelow = 15;

}  // namespace

void PlayerControll::describe(Describe<PlayerControll>& d) {
    d.field("PausePenal", &PlayerControll::PausePenal)
        .field("FailPenal", &PlayerControll::FailPenal)
        .field("Completepenal", &PlayerControll::Completepenal)
        .field("Gamecontrols", &PlayerControll::Gamecontrols)
        .field("IngameControls", &PlayerControll::IngameControls)
        .field("LoadingPenal", &PlayerControll::LoadingPenal)
        .field("ExtraHealthPenal", &PlayerControll::ExtraHealthPenal)
        .field("DanceObjects", &PlayerControll::DanceObjects)
        .field("levelCompleteText", &PlayerControll::levelCompleteText)
        .field("SkipButton", &PlayerControll::SkipButton)
        .field("_CompleteEarnCoin", &PlayerControll::_CompleteEarnCoin)
        .field("_CompleteBodyShots", &PlayerControll::_CompleteBodyShots)
        .field("_CompleteHeadShot", &PlayerControll::_CompleteHeadShot)
        .field("_FailEarnCoin", &PlayerControll::_FailEarnCoin)
        .field("_FailBodyShots", &PlayerControll::_FailBodyShots)
        .field("_FailHeadShot", &PlayerControll::_FailHeadShot)
        .field("_FailReasionText", &PlayerControll::_FailReasionText)
        .field("healthToAdd", &PlayerControll::healthToAdd)
        .field("EnemyCountText", &PlayerControll::EnemyCountText)
        .op("Jungle", &PlayerControll::Jungle)
        .op("Snow", &PlayerControll::Snow)
        .op("Industrial", &PlayerControll::Industrial)
        .op("SkipDance", &PlayerControll::SkipDance)
        .op("GameFinish", &PlayerControll::GameFinish)
        .op("NextSceen", &PlayerControll::NextSceen)
        .op("Levelfailed", &PlayerControll::Levelfailed)
        .op("OnButtonClick", &PlayerControll::OnButtonClick)
        .op("ClickBtnDisplay", &PlayerControll::ClickBtnDisplay)
        .op("XHealthReward", &PlayerControll::XHealthReward)
        .op("XReward", &PlayerControll::XReward)
        .op("RewardXReward", &PlayerControll::RewardXReward)
        .op("XHealth", &PlayerControll::XHealth)
        .op("RewardXHealth", &PlayerControll::RewardXHealth);
}

void PlayerControll::describeRunState(RunState& state) {
    state.cache(instance);
}

// Overwrites the cached pointer on every call, with null when there is no engine or nothing is
// found, so a controller from an earlier scene is not handed out.
PlayerControll* PlayerControll::Instance() {
    Engine* engine = Engine::current();
    instance = engine ? engine->findObjectOfType<PlayerControll>() : nullptr;
    return instance;
}

void PlayerControll::onCreate() {
    // The list may be longer than three, but an empty entry anywhere in it still gets reported.
    bool allDances = DanceObjects.size() >= kCelebrations;
    for (const Ref<GameObject>& dance : DanceObjects)
        allDances = allDances && dance.get();
    reportUnsetFields(*this, "PlayerControll",
                      {{"PausePenal", bool(PausePenal)},
                       {"FailPenal", bool(FailPenal)},
                       {"Completepenal", bool(Completepenal)},
                       {"Gamecontrols", bool(Gamecontrols)},
                       {"IngameControls", bool(IngameControls)},
                       {"LoadingPenal", bool(LoadingPenal)},
                       {"ExtraHealthPenal", bool(ExtraHealthPenal)},
                       {"DanceObjects (all three)", allDances},
                       {"levelCompleteText", bool(levelCompleteText)},
                       {"SkipButton", bool(SkipButton)},
                       {"_CompleteEarnCoin", bool(_CompleteEarnCoin)},
                       {"_CompleteBodyShots", bool(_CompleteBodyShots)},
                       {"_CompleteHeadShot", bool(_CompleteHeadShot)},
                       {"_FailEarnCoin", bool(_FailEarnCoin)},
                       {"_FailBodyShots", bool(_FailBodyShots)},
                       {"_FailHeadShot", bool(_FailHeadShot)},
                       {"_FailReasionText", bool(_FailReasionText)},
                       {"EnemyCountText", bool(EnemyCountText)}});
}

void PlayerControll::onStart() {
    // fillFigures prints whatever this key holds, and the profile is not part of the scene, so the
    // mission's coins have to be zeroed here.
    engine().profile().setFloat("CoinCollectedEnm", 0);
    if (GameObject* player = engine().findWithTag("Player"))
        _playercontroller = Ref<playercontroller>(player->getComponent<playercontroller>());
    // Empty when no object carries the tag, and also when the tagged one has no playercontroller.
    // testContinueOffer then works from the GameManager flags alone.
    if (!_playercontroller)
        engine().log().warning(
            "PlayerControll: no player (an object tagged \"Player\" with a "
            "playercontroller); low hit points open no continue offer");
    // The scale belongs to the engine and not to this object, so a mission sets its own normal
    // speed instead of taking over a stopped clock.
    setTimeScale(1);
}

void PlayerControll::onFrame() {
    updateKillCounter();
    testCompletion();
    testContinueOffer();
}

void PlayerControll::updateKillCounter() {
    if (Text* counter = EnemyCountText.get())
        counter->text =
            formatInt(GameManager::EnemiesKill) + "/" + formatInt(GameManager::EnemiesToBeKilled);
}

// An equality, not a threshold: a kill past the target ends the test (what is already scheduled
// still runs). It is tested, and its steps repeated, in every frame in which it holds; the
// scheduled operations only show objects, so the repeats change nothing.
void PlayerControll::testCompletion() {
    if (GameManager::EnemiesKill != GameManager::EnemiesToBeKilled) return;
    ProfileStore& profile = engine().profile();
    // The bomb count matters in mission 47 alone: there, a BoCount of 1 with all kills done falls
    // through to the failure below, while any other mission completes whatever the count.
    if (profile.getInt("Levelnumber") != kBombMission || GameManager::BoCount == kBombPoints) {
        const unsigned mission = unsigned(MainMenu::CurrentLevel);
        // This limit also keeps the shift below the width of the mask. A negative CurrentLevel
        // becomes a very large unsigned number, fails the test and gets no celebration, yet the
        // skip control is still scheduled.
        if (mission <= kLastCelebratedMission)
            for (const Celebration& celebration : kCelebrationMasks)
                if ((celebration.missions >> mission) & 1u) {
                    schedule(celebration.operation, 2);
                    break;
                }
        schedule("SkipDance", 7);
        show(levelCompleteText, true);
        hideControls();
        return;
    }
    // The bomb mission's kills are done but a bomb was left: failed, with the game still running.
    show(FailPenal, true);
    hideControls();
    fillFigures(_FailEarnCoin.get(), _FailBodyShots.get(), _FailHeadShot.get());
    if (Text* reason = _FailReasionText.get()) reason->text = "You did not difuse the bomb";
}

void PlayerControll::testContinueOffer() {
    if (!FailLevel) return;
    playercontroller* player = _playercontroller.get();
    // The comparison is strict: 14.9 hit points open the offer and 15 do not. A missing player
    // never counts as nearly dead.
    const bool nearlyDead = player && player->hitpoints < kContinueOfferBelow;
    if (!nearlyDead && !GameManager::PeopleKill && !GameManager::timer) return;
    show(ExtraHealthPenal, true);
    setTimeScale(0);
}

// An index past the end of a short list is skipped, so a scene with two celebration objects still
// hides its controls when the third is asked for.
void PlayerControll::celebrate(size_t danceObject) {
    if (danceObject < DanceObjects.size()) show(DanceObjects[danceObject], true);
    show(Gamecontrols, false);
}

void PlayerControll::Jungle() {
    celebrate(kJungle);
}

void PlayerControll::Snow() {
    celebrate(kSnow);
}

void PlayerControll::Industrial() {
    celebrate(kIndustrial);
}

void PlayerControll::SkipDance() {
    show(SkipButton, true);
}

void PlayerControll::GameFinish() {
    show(levelCompleteText, false);
    // Hides the whole list, so it need not know which celebration ran, or whether one did.
    for (const Ref<GameObject>& dance : DanceObjects)
        show(dance, false);
    // Progress is stored before the panel with its buttons appears, so it does not depend on which
    // button the player presses.
    NextSceen();
    show(Completepenal, true);
    hideControls();
    fillFigures(_CompleteEarnCoin.get(), _CompleteBodyShots.get(), _CompleteHeadShot.get());
    lockCursor();
}

void PlayerControll::NextSceen() {
    ProfileStore& profile = engine().profile();
    const int mission = MainMenu::CurrentLevel;
    // With "FPlevels" at 4, finishing mission 4 stores 5, while replaying mission 2 leaves it at
    // 4. The value never goes down here, and a second call for the same mission changes nothing.
    if (profile.getString("GameMode") == "FirstPerson" && mission >= profile.getInt("FPlevels"))
        profile.setInt("FPlevels", mission + 1);
}

// The failure reason is left as it is, since only the bomb branch of testCompletion writes that
// text.
void PlayerControll::Levelfailed() {
    show(ExtraHealthPenal, false);
    show(FailPenal, true);
    hideControls();
    lockCursor();
    fillFigures(_FailEarnCoin.get(), _FailBodyShots.get(), _FailHeadShot.get());
    setTimeScale(0);
}

void PlayerControll::OnButtonClick(std::string ClickName) {
    // May be null, so each use below is guarded and the buttons work without ads.
    AdManager* ads = AdManager::Instance();
    if (ClickName == "Pause") {
        show(PausePenal, true);
        hideControls();
        lockCursor();
        if (ads) {
            ads->ShowAdmobBannerRectangle();
            ads->ShowSequence(1);
        }
        setTimeScale(0);
    } else if (ClickName == "Home") {
        backToMenu(kMenuOnMainScreen);
    } else if (ClickName == "Restart") {
        setTimeScale(1);
        // This flag, isFired and PeopleKill are static members, so loading the scene again does
        // not reset them by itself and they are cleared by hand.
        GameManager::timer = false;
        reloadScene();
        lockCursor();
        // Disarms testContinueOffer for the time this scene still runs; otherwise it could set the
        // time scale back to 0 after the reset above. The reloaded scene's controller starts armed
        // again through the member's initial value.
        FailLevel = false;
        GlobalInfo::MainGameInfo::isFired = false;
        show(LoadingPenal, true);
        GameManager::PeopleKill = false;
        if (ads) ads->HideAdmobBannerRectangle();
    } else if (ClickName == "Next") {
        // The menu opens on the garage, where the player picks the next mission.
        backToMenu(kMenuOnGarage);
    } else if (ClickName == "Resume") {
        show(PausePenal, false);
        show(Gamecontrols, true);
        show(IngameControls, true);
        setTimeScale(1);
        lockCursor();
        GameManager::timer = false;
        if (ads) ads->HideAdmobBannerRectangle();
    } else if (ClickName == "Exit") {
        engine().loadScene(engine().activeSceneBuildIndex() - 1);
    }
}

void PlayerControll::ClickBtnDisplay() {
    show(Gamecontrols, true);
    show(IngameControls, true);
    setTimeScale(1);
}

void PlayerControll::XHealthReward() {
    show(ExtraHealthPenal, true);
}

// Stores the same word that payAdReward tests for, before the video is requested. With no ad
// manager the word is still stored but no video is asked for.
void PlayerControll::XReward() {
    engine().profile().setString("RewardType", "XReward");
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(2);
}

void PlayerControll::RewardXReward() {
    ProfileStore& profile = engine().profile();
    // Adds to the player's lasting total, so 1,200 coins become 2,000. The mission's own
    // "CoinCollectedEnm" figure, which the panels print, is not touched.
    profile.setInt("coins", profile.getInt("coins") + 800);
    show(Completepenal, true);
}

void PlayerControll::XHealth() {
    engine().profile().setString("RewardType", "HealthIncrease");
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(2);
}

void PlayerControll::RewardXHealth() {
    // Healing comes before the clock restarts, so the player has the hit points back by the time
    // the game moves. If the player is gone, the offer still closes and time runs on.
    if (playercontroller* player = _playercontroller.get()) player->HealPlayer(healthToAdd);
    show(ExtraHealthPenal, false);
    setTimeScale(1);
}

// The result tells the caller whether the type was one of this controller's. For an unknown type
// nothing is paid and false comes back.
bool PlayerControll::payAdReward(const std::string& type) {
    if (type == "XReward") {
        RewardXReward();
        return true;
    }
    if (type == "HealthIncrease") {
        RewardXHealth();
        return true;
    }
    return false;
}

void PlayerControll::hideControls() {
    show(Gamecontrols, false);
    show(IngameControls, false);
}

// Copies the values as they stand at the call, so later hits do not show until it is called again.
// A null text is skipped and the other two are still filled.
void PlayerControll::fillFigures(Text* coins, Text* bodyShots, Text* headShots) {
    if (coins) coins->text = formatShortest(engine().profile().getFloat("CoinCollectedEnm"));
    if (bodyShots) bodyShots->text = formatInt(GameManager::BodyShots);
    if (headShots) headShots->text = formatInt(GameManager::HeadShots);
}

// Locked for the look, yet visible, so the panel's buttons can still be pointed at.
void PlayerControll::lockCursor() {
    Input& input = engine().input();
    input.setCursorLock(CursorLockMode::Locked);
    input.setCursorVisible(true);
}

// "Home" and "Next". The load is a plain one: it applies at the start of the next frame, so the
// rest of the click still runs on this scene.
void PlayerControll::backToMenu(int nextLevelPlay) {
    // Written before the load is requested, so the value is in place when the menu scene starts.
    engine().profile().setInt("nextlevelplay", nextLevelPlay);
    engine().loadScene(kMenuScene);
    lockCursor();
    show(LoadingPenal, true);
    // Pause, the failure panel and the continue offer leave the scale at 0, and without this the
    // menu would open with time stopped.
    setTimeScale(1);
    GameManager::PeopleKill = false;
    GameManager::timer = false;
}

// The same mission again (MainMenu::CurrentLevel is kept). A scene opened from a file outside
// the scene list has no build index, and is reloaded by its path instead.
void PlayerControll::reloadScene() {
    Scene* scene = engine().activeScene();
    if (!scene) return;
    if (scene->buildIndex() >= 0)
        engine().loadScene(scene->buildIndex());
    else if (!scene->path().empty())
        engine().loadScene(scene->path());
}

// An unset reference, or one whose object is gone, is passed over, which lets callers name panels
// a scene may lack.
void PlayerControll::show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.get()) target->setActive(shown);
}

void PlayerControll::setTimeScale(float scale) {
    engine().time().setTimeScale(scale);
}
