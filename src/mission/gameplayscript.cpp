/*
 * Applies one mission's row of the scene's tables in two phases. onCreate takes the index from
 * MainMenu::CurrentLevel, has rowFault judge the row, and writes the time limit and kill target to
 * GameManager's statics along with the text, player position, volume and fog. StartMission comes
 * later: it activates the enemy group unless rowFault found something, then settles the tutorial
 * and the warning box. `playable_` and `LevelNo` carry the outcome of the first phase into the
 * second, so onCreate has to run first.
 */
#include "mission/gameplayscript.h"

#include "enemies/characterdamage.h"
#include "enemies/enemydamage.h"
#include "frontend/mainmenu.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/profile/profile_store.h"
#include "platform/render/render_settings.h"
#include "state/gamemanager.h"

using namespace kestrel;

void GameplayScript::describe(Describe<GameplayScript>& d) {
    d.field("playerPositions", &GameplayScript::playerPositions)
        .field("PLayer", &GameplayScript::PLayer)
        .field("Enemies", &GameplayScript::Enemies)
        .field("LevelEnemies", &GameplayScript::LevelEnemies)
        .field("CurLevelDesc", &GameplayScript::CurLevelDesc)
        .field("curlvlText", &GameplayScript::curlvlText)
        .field("WarningText", &GameplayScript::WarningText)
        .field("WarningBox", &GameplayScript::WarningBox)
        .field("levelTutorial", &GameplayScript::levelTutorial)
        .field("TmerValue", &GameplayScript::TmerValue)
        .op("StartMission", &GameplayScript::StartMission)
        .op("ResetText", &GameplayScript::ResetText)
        .op("ResetDone", &GameplayScript::ResetDone);
}

namespace {

// The tables are scene data with one entry per mission. A short table is a scene fault: say so
// and leave that one step undone rather than read past the end.
template <class T>
const T* entry(const std::vector<T>& table, int n, const char* tableName, Log& log) {
    if (n >= 0 && size_t(n) < table.size()) return &table[size_t(n)];
    log.error("GameplayScript: " + std::string(tableName) + " has no entry for mission " +
              std::to_string(n));
    // Callers take null as "skip this step"; the error has already been logged here.
    return nullptr;
}

// The enemies a group holds, shown or not yet (reinforcements wait hidden): the characters with
// hit points that are not forbidden targets, and the vehicles and targets that take damage.
int enemiesIn(const GameObject& group) {
    int count = 0;
    // An object counts once even if it has both components. The "People" tag excludes only what
    // has CharacterDamage without EnemyDamage, and the children of an excluded object are still
    // searched.
    if (group.getComponent<EnemyDamage>() ||
        (group.getComponent<CharacterDamage>() && group.tag() != "People"))
        ++count;
    for (const Transform* child : group.transform().children())
        count += enemiesIn(child->gameObject());
    return count;
}

}  // namespace

bool GameplayScript::foggy(int n) {
    // One bit per mission, with bits 2, 5, 8 and so on up to 47 set. For n = 5 the shift brings a
    // set bit to the bottom; for n = 6 it brings a 0. A negative n turns into a huge unsigned
    // number and fails the range test, which also keeps the shift within the width of the
    // constant.
    constexpr unsigned long long kFogMissions = 0x924924924924ULL;
    return unsigned(n) < 48 && ((kFogMissions >> unsigned(n)) & 1) != 0;
}

std::string GameplayScript::rowFault(int n) const {
    // A row that a table lacks is not a fault here: each check is skipped for it, and `entry`
    // reports it when the row is used.
    const auto has = [n](const auto& table) { return n >= 0 && size_t(n) < table.size(); };
    std::string at = "[";
    at.append(std::to_string(n)).push_back(']');
    if (has(LevelEnemies) && LevelEnemies[size_t(n)] < 1)
        return "LevelEnemies" + at + " is " + std::to_string(LevelEnemies[size_t(n)]) +
               ": a mission needs a kill target of 1 or more";
    // Written as a negated >= so that a NaN limit is caught as well as a negative one.
    if (has(TmerValue) && !(TmerValue[size_t(n)] >= 0))
        return "TmerValue" + at + " is " + formatShortest(TmerValue[size_t(n)]) +
               ": a time limit can't be negative";
    if (has(Enemies) && !Enemies[size_t(n)].get()) return "Enemies" + at + " names no group";
    if (has(playerPositions) && !playerPositions[size_t(n)].get())
        return "playerPositions" + at + " names no start point";
    if (!has(Enemies)) return {};
    // The group reference is known to be set, since an unset one returned above. A kill target of
    // 5 with 4 enemies in the group gives "the group holds 4 enemies".
    const int enemies = enemiesIn(*Enemies[size_t(n)].get());
    if (enemies == 0) return "Enemies" + at + " holds no enemies";
    if (has(LevelEnemies) && LevelEnemies[size_t(n)] > enemies)
        return "LevelEnemies" + at + " is " + std::to_string(LevelEnemies[size_t(n)]) +
               ": the group holds " + std::to_string(enemies) +
               (enemies == 1 ? " enemy" : " enemies");
    return {};
}

void GameplayScript::movePlayerTo(int n) {
    const Ref<Transform>* start = entry(playerPositions, n, "playerPositions", engine().log());
    GameObject* player = PLayer.get();
    Transform* point = start ? start->get() : nullptr;
    if (player && point) player->transform().setPosition(point->position());
}

void GameplayScript::onCreate() {
    const int n = MainMenu::CurrentLevel;
    Log& log = engine().log();
    // Kept so that StartMission wakes the group and uses the start point of the mission prepared
    // here, even if the menu's static has changed by then.
    LevelNo = n;
    if (const std::string fault = rowFault(n); !fault.empty()) {
        // Only StartMission heeds this flag; the rest of the set-up still runs, so the scene comes
        // up with its text, sound and fog.
        playable_ = false;
        log.error("GameplayScript: mission " + std::to_string(n) + " can't be played: " + fault);
    }
    // When a table is too short, `entry` logs it and the GameManager static keeps the value it
    // already had.
    if (const float* limit = entry(TmerValue, n, "TmerValue", log))
        GameManager::_TimeValues = *limit;
    if (const int* kills = entry(LevelEnemies, n, "LevelEnemies", log))
        GameManager::EnemiesToBeKilled = *kills;
    if (const std::string* description = entry(CurLevelDesc, n, "CurLevelDesc", log))
        if (Text* text = curlvlText.get()) text->text = *description;
    movePlayerTo(n);
    // "Sound" = 1 means the player muted the game in the menu.
    engine().subsystem<AudioSystem>().setListenerVolume(
        engine().profile().getInt("Sound") != 0 ? 0.0f : 1.0f);
    engine().subsystem<RenderSettings>().setFog(foggy(n));
}

void GameplayScript::StartMission() {
    const int n = MainMenu::CurrentLevel;
    if (!playable_) return;  // said at load
    if (const Ref<GameObject>* group = entry(Enemies, LevelNo, "Enemies", engine().log()))
        if (GameObject* enemies = group->get()) enemies->setActive(true);
    // Sets the start position a second time, which undoes any movement since the scene loaded.
    movePlayerTo(LevelNo);

    ProfileStore& profile = engine().profile();
    if (levelTutorial.get() && n == 0) {
        // The tutorial is shown once per profile; after that the warning box keeps its scene state.
        if (profile.getString("tutorial") == "true") return;
        levelTutorial->setActive(true);
        // Stored as soon as the overlay is shown, not when the player finishes it, so leaving
        // halfway still counts as seen. Control then goes on to hide the warning box.
        profile.setString("tutorial", "true");
    }
    // Gun 3 is only ever stored as 0 or 1, so this warning shows at every start of mission 7.
    if (n == 7 && profile.getInt("Gun3") != 3) {
        if (Text* text = WarningText.get())
            text->text =
                "Now the Vantorel become difficult, you need to get advance Gun from Guns Store to "
                "destroy opponent's";
        ResetText();
        if (GameObject* box = WarningBox.get()) box->setActive(true);
        // Returns early because the last line of this method would hide the box that was just
        // shown.
        return;
    }
    if (GameObject* box = WarningBox.get()) box->setActive(false);
}

void GameplayScript::ResetText() {
    schedule("ResetDone", 10);
}

// Clears the text as well as hiding the box, so the old warning can't reappear if the box is shown
// again for something else.
void GameplayScript::ResetDone() {
    if (Text* text = WarningText.get()) text->text.clear();
    if (GameObject* box = WarningBox.get()) box->setActive(false);
}
