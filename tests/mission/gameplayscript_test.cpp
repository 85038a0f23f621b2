// Mission set-up in the shipped mission scene: tables, start point, sound, fog, counters, and
// what StartMission shows.

#include "mission/gameplayscript.h"

#include "frontend/mainmenu.h"
#include "platform/audio/audio_system.h"
#include "platform/profile/profile_store.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "state/gamemanager.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Opens the mission scene for a chosen mission and looks objects up by path, sleeping ones
// included. The script pointer belongs to the scene opened last, so each load() replaces it and
// objects fetched before that must be looked up again.
class MissionSetup : public EngineTest {
protected:
    void load(int mission) {
        // The mission index is a static that the set-up reads while the scene loads, so it has to
        // be written before openScene.
        MainMenu::CurrentLevel = mission;
        Status status = engine->openScene("MissionSetup");
        ASSERT_TRUE(status.ok()) << status.message();
        script = engine->findObjectOfType<GameplayScript>();
        ASSERT_NE(script, nullptr);
    }
    // Resolves a path from a root, active or not, which engine->find does not do for sleeping
    // objects. The slash added to the root's name makes the whole first part match: "HUD/Briefing"
    // picks the root "HUD" and then looks for "Briefing" below it. Gives null when no root or no
    // child matches.
    GameObject* object(const char* path) {
        Transform* root = nullptr;
        for (GameObject* r : engine->activeScene()->roots())
            if (std::string_view(path).starts_with(r->name() + "/") || r->name() == path)
                root = &r->transform();
        if (!root) return nullptr;
        std::string_view rest(path);
        // Cuts off the root's name and the slash after it. For a path that is only "HUD" that
        // would be 4 characters out of 3, and remove_prefix must not go past the end, hence the
        // min.
        rest.remove_prefix(std::min(rest.size(), root->gameObject().name().size() + 1));
        Transform* node = rest.empty() ? root : root->find(rest);
        return node ? &node->gameObject() : nullptr;
    }
    // For paths known to name an object with a Text: neither lookup is checked for null.
    std::string text(const char* path) { return object(path)->getComponent<Text>()->text; }
    GameplayScript* script = nullptr;
};

struct MissionCase {
    int mission;
    bool fog;
};

}  // namespace

TEST_F(MissionSetup, EachMissionTakesItsTablesStartPointAndFog) {
    // Takes both ends of the 48-entry tables, 0 and 47, and pairs of missions with and without
    // fog.
    for (MissionCase c : {MissionCase{0, false}, {2, true}, {7, false}, {46, false}, {47, true}}) {
        load(c.mission);
        // The division is in whole numbers, so the target rises by one every four missions: 3 for
        // missions 0 and 2, 4 for mission 7, and 3 + 11 = 14 for both 46 and 47.
        EXPECT_EQ(GameManager::EnemiesToBeKilled, 3 + c.mission / 4) << c.mission;
        EXPECT_GT(GameManager::_TimeValues, 0.0f);
        // A find result of 0 means the text starts with the heading. Headings count from one, so
        // mission 0 reads "Mission 1:", and the colon keeps "Mission 10:" from passing for it.
        EXPECT_EQ(
            text("HUD/Briefing/Description").find("Mission " + std::to_string(c.mission + 1) + ":"),
            0u);
        Vector3 start = object(("StartPoints/Start " + std::to_string(c.mission)).c_str())
                            ->transform()
                            .position();
        Vector3 player = engine->find("Player")->transform().position();
        EXPECT_EQ(player, start) << c.mission;
        EXPECT_EQ(engine->subsystem<RenderSettings>().fog(), c.fog) << c.mission;
    }
}

TEST_F(MissionSetup, MissionIndexOutsideTheTablesGetsNoFogAndSaysWhichTablesLack) {
    // One past the last index, and one below the first.
    for (int mission : {48, -1}) {
        log().clear();
        // Fog is switched on beforehand, so finding it off shows that the load turned it off and
        // did not merely leave it alone.
        engine->subsystem<RenderSettings>().setFog(true);
        load(mission);
        EXPECT_FALSE(engine->subsystem<RenderSettings>().fog()) << mission;
        EXPECT_TRUE(log().contains("TmerValue has no entry for mission " + std::to_string(mission),
                                   LogLevel::Error));
    }
}

TEST_F(MissionSetup, SoundSettingMutesTheListener) {
    // The stored value works as a mute flag: 1 silences the listener and 0 lets it be heard. The
    // second load checks that the volume comes back.
    engine->profile().setInt("Sound", 1);
    load(3);
    EXPECT_EQ(engine->subsystem<AudioSystem>().listenerVolume(), 0.0f);
    engine->profile().setInt("Sound", 0);
    load(3);
    EXPECT_EQ(engine->subsystem<AudioSystem>().listenerVolume(), 1.0f);
}

TEST_F(MissionSetup, CountersAreZeroedInEngineOrderAndTimerSurvivesTheLoad) {
    // Every counter starts away from its reset value, so a reset that didn't happen can't go
    // unseen.
    GameManager::HeadShots = GameManager::BodyShots = GameManager::BoCount = 4;
    GameManager::EnemiesKill = 9;
    GameManager::PeopleKill = true;
    GameManager::timer = true;
    load(1);
    // No frame has run yet: these are cleared by the load itself, while EnemiesKill keeps its 9
    // until the first frame.
    EXPECT_EQ(GameManager::HeadShots, 0);
    EXPECT_EQ(GameManager::BodyShots, 0);
    EXPECT_EQ(GameManager::BoCount, 0);
    EXPECT_FALSE(GameManager::PeopleKill);
    EXPECT_EQ(GameManager::EnemiesKill, 9)
        << "kills are zeroed before the first frame, not at load";
    frames(1);
    EXPECT_EQ(GameManager::EnemiesKill, 0);
    EXPECT_TRUE(GameManager::timer) << "only the mission controller's buttons clear the time-out";
}

TEST_F(MissionSetup, StartMissionWakesTheEnemyGroupAndMovesThePlayerBack) {
    load(5);
    GameObject* group = object("Enemies/Mission 5 enemies");
    EXPECT_FALSE(group->activeSelf());
    // The load has already put the player on the start point, so he is moved away to make the
    // second placing visible.
    engine->find("Player")->transform().setPosition({100, 0, 100});
    script->StartMission();
    EXPECT_TRUE(group->activeInHierarchy());
    EXPECT_EQ(engine->find("Player")->transform().position(),
              object("StartPoints/Start 5")->transform().position());
    EXPECT_FALSE(object("HUD/WarningBox")->activeSelf());
}

// The tutorial is remembered in the profile, not in the scene: the second load brings a fresh
// scene, and only the stored "tutorial" entry tells StartMission that it has been shown.
TEST_F(MissionSetup, FirstMissionShowsTheTutorialOnceThenLeavesTheWarningBoxAlone) {
    load(0);
    script->StartMission();
    EXPECT_TRUE(object("HUD/Tutorial")->activeSelf());
    EXPECT_EQ(engine->profile().getString("tutorial"), "true");
    EXPECT_FALSE(object("HUD/WarningBox")->activeSelf());

    load(0);
    object("HUD/WarningBox")->setActive(true);  // whatever state the scene left it in stays
    script->StartMission();
    EXPECT_FALSE(object("HUD/Tutorial")->activeSelf());
    EXPECT_TRUE(object("HUD/WarningBox")->activeSelf());
}

TEST_F(MissionSetup, FirstMissionWithoutATutorialObjectHidesTheWarningBox) {
    load(0);
    // Opened by hand, so that finding it closed afterwards is the work of StartMission.
    object("HUD/WarningBox")->setActive(true);
    // Cleared after the load and before StartMission, which then goes the way that hides the box
    // instead of the one that leaves it alone.
    script->levelTutorial = nullptr;
    script->StartMission();
    EXPECT_FALSE(object("HUD/WarningBox")->activeSelf());
    EXPECT_EQ(engine->profile().getString("tutorial"), "");
}

TEST_F(MissionSetup, MissionSevenWarnsForTenGameSecondsAndPauseHoldsTheBox) {
    engine->profile().setInt("Gun3", 1);  // owned, and still the warning shows: it tests for 3
    load(7);
    script->StartMission();
    EXPECT_TRUE(object("HUD/WarningBox")->activeSelf());
    EXPECT_EQ(text("HUD/WarningBox/WarningText"),
              "Now the Vantorel become difficult, you need to get advance Gun from Guns Store to "
              "destroy opponent's");
    engine->runSeconds(5);
    // At time scale 0 the 30 seconds add no game time. The box has then seen 5 seconds, and the
    // 5.1 after the pause bring it to 10.1, just past its ten.
    engine->time().setTimeScale(0);
    engine->runSeconds(30);
    EXPECT_TRUE(object("HUD/WarningBox")->activeSelf());
    engine->time().setTimeScale(1);
    engine->runSeconds(5.1);
    EXPECT_FALSE(object("HUD/WarningBox")->activeSelf());
    EXPECT_EQ(text("HUD/WarningBox/WarningText"), "");
}

TEST_F(MissionSetup, TheBriefingButtonStartsTheMission) {
    load(4);
    GameObject* button = object("HUD/Briefing/StartButton");
    // The script is not called here: the click alone has to reach it through the button's wiring
    // in the scene.
    button->getComponent<Button>()->click();
    EXPECT_TRUE(object("Enemies/Mission 4 enemies")->activeSelf());
    EXPECT_FALSE(object("HUD/Briefing")->activeSelf()) << "the start control puts it away";
}

// A scene whose tables leave a mission unwinnable or stuck: that mission says so in one line at
// load and its group stays asleep; the scene's other missions play.
TEST_F(MissionSetup, AMissionWithABadTableEntryIsLeftUnplayableWithOneLine) {
    struct BadEntry {
        int mission;
        // The text after the "GameplayScript: " prefix, which the check adds.
        std::string line;
    };
    // Each row names the one entry that spoils its mission. Mission 4 is missing because its row
    // is sound; it is played at the end. Mission 5 asks for 1 kill from a group without children,
    // and still only one line is expected.
    const BadEntry cases[] = {
        {0,
         "mission 0 can't be played: LevelEnemies[0] is 0: a mission needs a kill target of 1 "
         "or more"},
        {1, "mission 1 can't be played: TmerValue[1] is -5: a time limit can't be negative"},
        {2, "mission 2 can't be played: Enemies[2] names no group"},
        {3, "mission 3 can't be played: playerPositions[3] names no start point"},
        {5, "mission 5 can't be played: Enemies[5] holds no enemies"},
        {6, "mission 6 can't be played: LevelEnemies[6] is 4: the group holds 3 enemies"},
    };
    // A group of three targets that take damage, one of them a reinforcement still hidden.
    const auto group = [](const std::string& name, const std::string& more = "") {
        std::string targets;
        // Writes T0, T1 and T2, with a comma before all but the first. Only T2 starts inactive,
        // and it has to count towards the three.
        for (int k = 0; k < 3; ++k)
            targets += std::string(k ? ", " : "") + R"({"name": "T)" + std::to_string(k) +
                       R"(", "active": )" + (k == 2 ? "false" : "true") +
                       R"(, "components": [{"type": "EnemyDamage"}]})";
        // The text ends in a comma so that groups can be strung together, which means another
        // object must follow the last one. Whatever is passed as "more" brings its own leading
        // comma.
        return R"({"name": ")" + name + R"(", "active": false, "children": [)" + targets + more +
               "]}, ";
    };
    // A civilian is no enemy: the sixth mission's group holds three for a target of four.
    const std::string civilian =
        R"(, {"name": "Walker", "tag": "People", "components": [{"type": "CharacterDamage"}]})";
    const std::string scene =
        R"({"objects": [
        {"name": "Player"}, {"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S4"},
        {"name": "S5"}, {"name": "S6"}, )" +
        group("G0") + group("G1") + group("G3") + group("G4") + R"({"name": "G5", "active": false},
        )" +
        group("G6", civilian) +
        R"({"name": "Mission", "components": [{"type": "GameplayScript", "fields": {
            "PLayer": {"ref": "Player"},
            "playerPositions": [{"ref": "S0"}, {"ref": "S1"}, {"ref": "S2"}, null, {"ref": "S4"},
                                {"ref": "S5"}, {"ref": "S6"}],
            "Enemies": [{"ref": "G0"}, {"ref": "G1"}, null, {"ref": "G3"}, {"ref": "G4"},
                        {"ref": "G5"}, {"ref": "G6"}],
            "LevelEnemies": [0, 3, 3, 3, 3, 1, 4], "TmerValue": [60, -5, 60, 60, 60, 60, 60],
            "CurLevelDesc": ["a", "b", "c", "d", "e", "f", "g"]}}]}]})";
    for (const BadEntry& c : cases) {
        log().clear();
        MainMenu::CurrentLevel = c.mission;
        openScene(scene);
        // Exactly one error, although other rows are bad as well: only the chosen mission's row is
        // reported. With mission 0 chosen, the -5 of mission 1 stays unmentioned.
        EXPECT_EQ(log().count(LogLevel::Error), 1u) << c.mission;
        EXPECT_TRUE(log().contains("GameplayScript: " + c.line, LogLevel::Error)) << c.mission;
        // Started in spite of the error, to show that the refusal holds here too and not just in
        // the log.
        engine->findObjectOfType<GameplayScript>()->StartMission();
        // engine->find passes over inactive objects, so null means the group is still asleep.
        for (const char* other : {"G0", "G1", "G3", "G5", "G6"})
            EXPECT_EQ(engine->find(other), nullptr) << "mission " << c.mission << " woke " << other;
    }
    // Drops the last bad mission's error, so the count below is about this load alone.
    log().clear();
    MainMenu::CurrentLevel = 4;
    openScene(scene);
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
    engine->findObjectOfType<GameplayScript>()->StartMission();
    EXPECT_NE(engine->find("G4"), nullptr) << "the scene's good mission plays";
}
