// The shipped gameplay scene of the 48 missions, through the real scene loader: each mission of
// a table across the map areas and enemy kinds takes its start point, kill target, time limit
// and fog; its group holds enough enemies for the target; the player stands on the navigation
// mesh; with the player standing still, a minute of the mission never sets PeopleKill; and the
// level scripts of the seventh to tenth missions, the bomb mission and the tutorial work there.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "enemies/aitankheadybehaviour.h"
#include "enemies/characterdamage.h"
#include "enemies/f16behaviour.h"
#include "enemies/helibehaviour.h"
#include "enemies/tankbehaviour.h"
#include "frontend/mainmenu.h"
#include "kits/markers/objective_marker.h"
#include "mission/gameplayscript.h"
#include "mission/obj_trigger1.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation/navigation_world.h"
#include "platform/profile/profile_store.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "state/gamemanager.h"
#include "state/maingameinfo.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

class IndustrialMap : public EngineTest {
protected:
    void load(int mission) {
        MainMenu::CurrentLevel = mission;
        Status status = engine->openScene("Industrial_map");
        ASSERT_TRUE(status.ok()) << status.message();
        script = engine->findObjectOfType<GameplayScript>();
        ASSERT_NE(script, nullptr);
    }
    // Any object of the scene, active or not, by its path from a root.
    GameObject* object(const std::string& path) {
        GameObject* found = nullptr;
        for (GameObject* root : engine->activeScene()->roots()) {
            if (path == root->name()) return root;
            if (path.starts_with(root->name() + "/"))
                if (Transform* node = root->transform().find(path.substr(root->name().size() + 1)))
                    found = &node->gameObject();
        }
        return found;
    }
    static void visit(GameObject& object, const std::function<void(GameObject&)>& f) {
        f(object);
        for (Transform* child : object.transform().children())
            visit(child->gameObject(), f);
    }
    // Enemies that count as kills in a group, reinforcements included: soldiers and chasers with
    // hit points, and the vehicles.
    int enemiesIn(GameObject& group) {
        int count = 0;
        visit(group, [&](GameObject& o) {
            if (auto* damage = o.getComponent<CharacterDamage>())
                count += damage->hitPoints > 0 && o.tag() != "People";
            count += o.getComponent<TankBehaviour>() || o.getComponent<AITankHeadyBehaviour>() ||
                     o.getComponent<HeliBehaviour>() || o.getComponent<F16Behaviour>();
        });
        return count;
    }
    GameplayScript* script = nullptr;
};

struct MissionCase {
    int mission;
    const char* area;
    int kills;
    float seconds;
    bool fog;
};

// Across the three areas and the kinds: the tutorial, reinforcements, the gun hint, switchers,
// tanks, helicopters, the mission without a celebration, jets, the bomb mission.
const MissionCase kMissions[] = {
    {0, "industrial", 3, 300, false},   {6, "industrial", 6, 300, false},
    {8, "snow", 7, 300, true},          {9, "industrial", 8, 320, false},
    {10, "jungle", 6, 260, false},      {14, "jungle", 8, 300, true},
    {19, "jungle", 10, 300, false},     {24, "industrial", 11, 280, false},
    {27, "industrial", 12, 290, false}, {46, "jungle", 19, 280, false},
    {47, "snow", 12, 300, true},
};

// The areas lie side by side along x, each 150 m wide, their middles 160 m apart.
std::string areaAt(Vector3 position) {
    if (position.x < 80) return "industrial";
    return position.x < 240 ? "jungle" : "snow";
}

}  // namespace

TEST_F(IndustrialMap, EachMissionTakesItsRowAndItsGroupCanMeetTheTarget) {
    for (const MissionCase& c : kMissions) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        load(c.mission);
        EXPECT_EQ(GameManager::EnemiesToBeKilled, c.kills);
        EXPECT_FLOAT_EQ(GameManager::_TimeValues, c.seconds);
        EXPECT_EQ(engine->subsystem<RenderSettings>().fog(), c.fog);
        const std::string n = std::to_string(c.mission);
        Vector3 start = object("StartPoints/Start " + n)->transform().position();
        Vector3 player = engine->find("Player")->transform().position();
        EXPECT_EQ(player, start);
        EXPECT_EQ(areaAt(start), c.area);

        GameObject* group = object("Missions/Mission " + n);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->activeSelf()) << "asleep until the briefing is confirmed";
        EXPECT_GE(enemiesIn(*group), c.kills);

        Vector3 onMesh;
        ASSERT_TRUE(engine->subsystem<NavigationWorld>().nearestPoint(start, onMesh));
        EXPECT_LT(glm::distance(Vector2(onMesh.x, onMesh.z), Vector2(start.x, start.z)), 0.3f)
            << "the enemies can walk up to the player's start";
        EXPECT_LT(std::abs(onMesh.y - start.y), 0.5f);
    }
}

TEST_F(IndustrialMap, AWokenGroupStoresItsMissionNumber) {
    for (int mission : {9, 47, 3}) {
        load(mission);
        script->StartMission();
        EXPECT_TRUE(object("Missions/Mission " + std::to_string(mission))->activeSelf());
        EXPECT_EQ(engine->profile().getInt("Levelnumber"), mission);
    }
}

// The enemies fight the player and nobody else, and civilians keep out of their lines of fire,
// so a player who does nothing cannot fail a mission through a forbidden kill. The whole table
// runs with scripts/mission-crossfire; these are the missions with civilians among soldiers,
// tanks, helicopters and jets.
TEST_F(IndustrialMap, AMinuteStandingStillSetsNoForbiddenKill) {
    std::vector<int> missions{3, 21, 36};
    // scripts/mission-crossfire asks for a range, "FIRST-LAST".
    if (const char* range = std::getenv("KESTREL_CROSSFIRE_MISSIONS")) {
        int first = 0, last = 47;
        ASSERT_EQ(std::sscanf(range, "%d-%d", &first, &last), 2) << range;
        missions.clear();
        for (int n = first; n <= last; ++n)
            missions.push_back(n);
    }
    for (int mission : missions) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        load(mission);
        script->StartMission();
        frames(60 * 60);
        EXPECT_FALSE(GameManager::PeopleKill);
        if (missions.size() > 3)
            std::printf("mission %d: %d kills in the first minute, forbidden kill %s\n", mission,
                        GameManager::EnemiesKill, GameManager::PeopleKill ? "yes" : "no");
    }
}

// The chasers walk the navigation mesh up to a player at the start; sleeping ones stay where
// they lie until the player comes near.
TEST_F(IndustrialMap, ChasersReachTheStartAndSleepersWaitForThePlayer) {
    auto raiders = [&](int mission) {
        std::vector<GameObject*> found;
        visit(*object("Missions/Mission " + std::to_string(mission)), [&](GameObject& o) {
            if (o.name().starts_with("Raider ")) found.push_back(&o);
        });
        return found;
    };
    load(4);
    script->StartMission();
    frames(60 * 20);
    const Vector3 player = engine->find("Player")->transform().position();
    float nearest = 1e9f;
    for (GameObject* raider : raiders(4))
        nearest = std::min(nearest, glm::distance(raider->transform().position(), player));
    EXPECT_LT(nearest, 5.0f) << "a chaser 20 m out reaches the player within 20 s";

    load(5);
    std::vector<GameObject*> sleepers;
    for (GameObject* raider : raiders(5))
        if (raider->transform().position().z >
            object("StartPoints/Start 5")->transform().position().z + 30)
            sleepers.push_back(raider);
    ASSERT_EQ(sleepers.size(), 3u);
    std::vector<Vector3> before;
    for (GameObject* sleeper : sleepers)
        before.push_back(sleeper->transform().position());
    script->StartMission();
    frames(60 * 10);
    for (size_t i = 0; i < sleepers.size(); ++i)
        EXPECT_LT(glm::distance(sleepers[i]->transform().position(), before[i]), 0.5f) << i;
}

namespace {

// The level scripts where the scene places them.
class MissionScripts : public IndustrialMap {
protected:
    void start(int mission) {
        ASSERT_NO_FATAL_FAILURE(load(mission));
        frames(1);
        script->StartMission();
        frames(1);
    }
    bool shown(const std::string& path) {
        GameObject* found = object(path);
        EXPECT_NE(found, nullptr) << path;
        return found && found->activeInHierarchy();
    }
    Button& button(const std::string& path) { return *object(path)->getComponent<Button>(); }
    static std::string group(int mission) { return "Missions/Mission " + std::to_string(mission); }
};

struct Wave {
    int mission;
    int count;
};

}  // namespace

TEST_F(MissionScripts, TheSeventhToTenthMissionsBringTheirReinforcementsAtTheirCounts) {
    for (Wave c : {Wave{6, 2}, {7, 4}, {8, 4}, {9, 5}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        ASSERT_NO_FATAL_FAILURE(start(c.mission));
        const std::string wave = group(c.mission) + "/Wave 2";
        GameManager::EnemiesKill = c.count - 1;
        frames(1);
        EXPECT_FALSE(shown(wave));
        GameManager::EnemiesKill = c.count;
        frames(1);
        EXPECT_TRUE(shown(wave));
    }
}

TEST_F(MissionScripts, TheTenthMissionsGunHintOpensOnceAndClosesByItsControl) {
    ASSERT_NO_FATAL_FAILURE(start(9));
    EXPECT_FALSE(shown("HUD/Gun hint"));
    GlobalInfo::MainGameInfo::isFired = true;  // the player fired with five down
    frames(1);
    EXPECT_TRUE(shown("HUD/Gun hint"));
    button("HUD/Gun hint/Switch").click();
    frames(2);
    EXPECT_FALSE(shown("HUD/Gun hint"));
}

TEST_F(MissionScripts, TheBombMissionsPointsShowTheirMarkersOnceTheMissionStarts) {
    ASSERT_NO_FATAL_FAILURE(load(47));
    frames(1);
    std::vector<ObjectiveMarker*> markers;
    for (int k = 0; k < 2; ++k) {
        const std::string point = group(47) + "/Bomb " + std::to_string(k);
        obj_trigger1* bomb = object(point)->getComponent<obj_trigger1>();
        ASSERT_NE(bomb, nullptr);
        ObjectiveMarker* marker = bomb->hud.get();
        ASSERT_NE(marker, nullptr) << k;
        EXPECT_EQ(marker->target.get(), &object(point)->transform());
        EXPECT_FALSE(marker->drawn()) << "not before the briefing is confirmed";
        markers.push_back(marker);
    }
    script->StartMission();
    frames(2);
    for (ObjectiveMarker* marker : markers) {
        EXPECT_TRUE(marker->drawn());
        // The mission ends at the kill that meets its target, failed with a bomb left: the
        // points lie within a short run, short of the enemies' line.
        EXPECT_GT(marker->placement().distance, 10);
        EXPECT_LT(marker->placement().distance, 20);
    }
}

// A player who steps onto both points and then makes the kills wins the bomb mission; one who
// makes the kills with a point left loses it. The enemies chase him meanwhile and never count
// for a point.
TEST_F(MissionScripts, TheBombMissionIsWonByAPlayerWhoStepsOntoBothPointsFirst) {
    auto input = std::make_unique<ScriptedInput>();
    ScriptedInput& keys = *input;
    engine->input().addSource(std::move(input));
    struct Case {
        int points;
        bool won;
    };
    for (Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(std::to_string(c.points) + " points stepped onto");
        ASSERT_NO_FATAL_FAILURE(start(47));
        for (int k = 0; k < c.points; ++k) {
            // From two metres short of the point, the way a player runs into it.
            const Vector3 point =
                object(group(47) + "/Bomb " + std::to_string(k))->transform().position();
            engine->find("Player")->transform().setPosition(point - Vector3(0, 0.95f, 2.5f));
            keys.axis(ScriptedInput::At::frame(engine->time().frameCount() + 1), "Vertical", 1,
                      ScriptedInput::For::seconds(1.5));
            engine->runSeconds(2);
            EXPECT_EQ(GameManager::BoCount, k + 1);
        }
        engine->runSeconds(3);
        EXPECT_EQ(GameManager::BoCount, c.points) << "enemies that ran through count nothing";
        GameManager::EnemiesKill = GameManager::EnemiesToBeKilled;
        frames(2);
        EXPECT_EQ(shown("MissionHUD/CompleteBanner"), c.won);
        EXPECT_EQ(shown("MissionHUD/FailPenal"), !c.won);
    }
}

TEST_F(MissionScripts, TheFirstMissionsTutorialStepsThroughItsControls) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    for (const char* step : {"Swipe", "Zoom", "Fire"}) {
        SCOPED_TRACE(step);
        const std::string panel = std::string("HUD/Tutorial/") + step;
        ASSERT_TRUE(shown(panel));
        button(panel + "/OK").click();
        EXPECT_FALSE(shown(panel));
        engine->runSeconds(0.3);
    }
    EXPECT_FALSE(shown("HUD/Tutorial/Zoom"));
    EXPECT_FALSE(shown("HUD/Tutorial/Fire"));
}
